// The display settings' proxy style and event filter.
#include "widgets/DisplayTexts.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QSettings>
#include <QStyleOption>

namespace bazarnova {

namespace DisplaySettings {

// Only reads the two keys; unlike save it leaves ShownText as it is, so the caller has to pass the
// result to ShownText::setOptions.
ShownText::Options load(const QSettings &settings)
{
    ShownText::Options options;
    options.persianDigits = settings.value(QLatin1String(PersianDigitsKey), false).toBool();
    options.standardLetters = settings.value(QLatin1String(StandardLettersKey), false).toBool();
    return options;
}

void save(QSettings &settings, const ShownText::Options &options)
{
    settings.setValue(QLatin1String(PersianDigitsKey), options.persianDigits);
    settings.setValue(QLatin1String(StandardLettersKey), options.standardLetters);
    ShownText::setOptions(options);
}

} // namespace DisplaySettings

namespace {

// On a label, true keeps its letters as stored. On a read-only box the mere presence of the
// property, even as false, makes the filter pass it by, so it is connected only once.
const char *const kStoredText = "bazarnovaStoredText";

// The option's caption as the program's text, painted by the style underneath.
template <typename Option>
void drawShown(const QStyle *base, QStyle::ControlElement element, const QStyleOption *option, QPainter *painter,
               const QWidget *widget, QString Option::*text, QString (*shown)(const QString &))
{
    const auto *typed = qstyleoption_cast<const Option *>(option);
    if (!typed) {
        base->drawControl(element, option, painter, widget);
        return;
    }
    Option copy(*typed);
    copy.*text = shown(copy.*text);
    base->drawControl(element, &copy, painter, widget);
}

// Converts texts on their way to the style underneath, in copies of the options, so the widgets
// and models keep theirs. Captions go through ShownText::programText, data through
// ShownText::value.
class DisplayStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const ShownText::Options shown = ShownText::options();
        if (!shown.persianDigits && !shown.standardLetters) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const QStyle *base = baseStyle();
        switch (element) {
        case CE_ItemViewItem:
            return drawShown(base, element, option, painter, widget, &QStyleOptionViewItem::text, ShownText::value);
        // The chosen entry is data like a cell: value, not programText.
        case CE_ComboBoxLabel:
            return drawShown(base, element, option, painter, widget, &QStyleOptionComboBox::currentText,
                             ShownText::value);
        case CE_HeaderLabel:
            return drawShown(base, element, option, painter, widget, &QStyleOptionHeader::text, ShownText::programText);
        case CE_PushButtonLabel:
        case CE_CheckBoxLabel:
        case CE_RadioButtonLabel:
            return drawShown(base, element, option, painter, widget, &QStyleOptionButton::text, ShownText::programText);
        case CE_ToolButtonLabel:
            return drawShown(base, element, option, painter, widget, &QStyleOptionToolButton::text,
                             ShownText::programText);
        case CE_MenuItem:
        case CE_MenuBarItem:
            return drawShown(base, element, option, painter, widget, &QStyleOptionMenuItem::text,
                             ShownText::programText);
        case CE_TabBarTabLabel:
            return drawShown(base, element, option, painter, widget, &QStyleOptionTab::text, ShownText::programText);
        default:
            QProxyStyle::drawControl(element, option, painter, widget);
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        // A group box paints its caption within a complex control, out of drawControl's reach, so
        // its option is converted here.
        const auto *group = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
        if (control != CC_GroupBox || !group) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        QStyleOptionGroupBox copy(*group);
        copy.text = ShownText::programText(copy.text);
        QProxyStyle::drawComplexControl(control, &copy, painter, widget);
    }

    // A label's plain text, and what the controls above pass on (already converted).
    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                      const QString &text, QPalette::ColorRole textRole) const override
    {
        // A control's text is converted a second time here, so ShownText::value must leave text it
        // has already converted as it is.
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, ShownText::value(text), textRole);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override
    {
        const auto *item = qstyleoption_cast<const QStyleOptionViewItem *>(option);
        // A cell has to be measured with the digits it will be painted with, as Persian digits can
        // differ in width from Latin ones. The letters setting does not matter, since cells keep
        // their letters.
        if (type != CT_ItemViewItem || !item || !ShownText::options().persianDigits)
            return QProxyStyle::sizeFromContents(type, option, size, widget);
        QStyleOptionViewItem copy(*item);
        copy.text = ShownText::value(copy.text);
        return QProxyStyle::sizeFromContents(type, &copy, size, widget);
    }
};

// A read-only box shows what the program puts in it: its digits follow the setting.
void showDigitsOf(QLineEdit *box)
{
    // setText sends textChanged, which leads back here; the second pass finds nothing left to
    // convert and stops. The box's own text is replaced, so text() then returns the shown digits.
    const QString shown = ShownText::value(box->text());
    if (shown != box->text()) {
        const int position = box->cursorPosition();
        box->setText(shown);
        box->setCursorPosition(position);
    }
}

// Handles what the style does not: the letters of labels and window titles, and read-only boxes,
// by changing the widget's own text. It watches the whole application and returns false in every
// case, so events still reach their widgets.
class DisplayFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Polish && event->type() != QEvent::WindowTitleChange)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return false;
        const ShownText::Options shown = ShownText::options();
        if (shown.standardLetters && widget->isWindow() && !widget->windowTitle().isEmpty()) {
            const QString title = ShownText::standardLetters(widget->windowTitle());
            if (title != widget->windowTitle())
                widget->setWindowTitle(title); // the change comes back here once, unchanged
        }
        // Labels and boxes are looked at only on Polish, which comes before a widget is first
        // shown; the letters of a label text set later are not converted here.
        if (event->type() != QEvent::Polish)
            return false;
        if (auto *label = qobject_cast<QLabel *>(widget);
            label && shown.standardLetters && !label->property(kStoredText).toBool()) {
            const QString text = ShownText::standardLetters(label->text());
            if (text != label->text())
                label->setText(text);
        }
        auto *box = qobject_cast<QLineEdit *>(widget);
        // Spinners and combo boxes read their inner line edit back, so that one is left alone. A
        // box must already be read-only at Polish to be watched.
        if (box && box->isReadOnly() && !qobject_cast<QAbstractSpinBox *>(box->parentWidget())
            && !qobject_cast<QComboBox *>(box->parentWidget()) && !box->property(kStoredText).isValid()) {
            box->setProperty(kStoredText, false); // watched once
            showDigitsOf(box);
            // Read-only is tested again at each change, because a box may be opened for typing
            // later and the user's text must stay as typed.
            QObject::connect(box, &QLineEdit::textChanged, box, [box = QPointer<QLineEdit>(box)] {
                if (box && box->isReadOnly())
                    showDigitsOf(box);
            });
        }
        return false;
    }
};

} // namespace

// A second call changes nothing: the cast finds the DisplayStyle in place and the filter exists.
// The proxy gets a base style of the same name as the current one.
void installDisplayTexts(QApplication &app)
{
    if (!dynamic_cast<DisplayStyle *>(app.style()))
        app.setStyle(new DisplayStyle(app.style()->name()));
    // The application owns the filter; the pointer turns null when it is destroyed, so a later
    // application gets a filter of its own.
    static QPointer<DisplayFilter> filter;
    if (!filter) {
        filter = new DisplayFilter(&app);
        app.installEventFilter(filter);
    }
}

// Has to be called before the label is first shown, since the filter reads the mark at Polish and
// replaces the letters then.
void markAsStoredText(QObject *label)
{
    label->setProperty(kStoredText, true);
}

} // namespace bazarnova
