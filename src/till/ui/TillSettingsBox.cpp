/*
 * Edits one till's hardware settings in a form. The constructor builds the widgets, load() fills
 * them from a TillSettings, and read() builds a new TillSettings from them or returns the first
 * failure. Neither method touches the stored configuration, so the caller has to save what read()
 * returns. Combo box positions, item data and the pattern separator are shared conventions between
 * the constructor, load() and read(), and have to change together.
 */
#include "till/ui/TillSettingsBox.h"

#include "till/PoleDisplay.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScreen>
#include <QSpinBox>

namespace bazarnova {

namespace {

// The box clamps and rounds what load() puts in: a stored 150 shows, and reads back, as 100.0, and
// one decimal is kept. The C locale keeps Latin digits and a point whatever the program's
// language.
QDoubleSpinBox *millimetres(const QString &name, QWidget *parent)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0, 100);
    box->setDecimals(1);
    box->setLocale(QLocale::c());
    box->setSuffix(QStringLiteral(" mm"));
    return box;
}

// Puts several widgets into one field of the form. Adding them to the layout makes the holder
// their parent, so it then owns them although they were created on the box. The zero margins keep
// them in line with the form's single fields.
QWidget *row(QWidget *parent, const QList<QWidget *> &widgets)
{
    auto *holder = new QWidget(parent);
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    return holder;
}

} // namespace

TillSettingsBox::TillSettingsBox(QWidget *parent) : QGroupBox(TillSettingsTexts::Title, parent)
{
    setObjectName(QStringLiteral("till"));
    auto *form = new QFormLayout(this);
    m_printer = new QLineEdit(this);
    m_printer->setObjectName(QStringLiteral("tillPrinter"));
    m_printer->setPlaceholderText(QStringLiteral("tcp://192.168.1.50:9100  serial:/dev/ttyUSB0@9600  cups:receipts"));
    // A path is Latin text, so the field runs left to right inside the right-to-left form.
    m_printer->setLayoutDirection(Qt::LeftToRight);
    m_width = new QComboBox(this);
    m_width->setObjectName(QStringLiteral("tillWidth"));
    // The order matters: load() and read() take position 1 as 80 mm and position 0 as 58 mm.
    m_width->addItems({QStringLiteral("58 ميليمتر (384 نقطه)"), QStringLiteral("80 ميليمتر (576 نقطه)")});
    m_cut = new QCheckBox(QStringLiteral("بريدن کاغذ"), this);
    m_cut->setObjectName(QStringLiteral("tillCut"));
    m_drawer = new QCheckBox(QStringLiteral("کشوي پول به چاپگر وصل است"), this);
    m_drawer->setObjectName(QStringLiteral("tillDrawer"));
    form->addRow(QStringLiteral("چاپگر رسيد:"), m_printer);
    form->addRow(QStringLiteral("عرض کاغذ:"), row(this, {m_width, m_cut, m_drawer}));

    m_labelRows = new QSpinBox(this);
    m_labelRows->setObjectName(QStringLiteral("labelRows"));
    // At least one row and one column, so read() cannot hand a zero count to labelSize(). A stored
    // 0 is raised to 1 when loaded.
    m_labelRows->setRange(1, 40);
    m_labelColumns = new QSpinBox(this);
    m_labelColumns->setObjectName(QStringLiteral("labelColumns"));
    m_labelColumns->setRange(1, 10);
    m_marginTop = millimetres(QStringLiteral("labelMarginTop"), this);
    m_marginBottom = millimetres(QStringLiteral("labelMarginBottom"), this);
    m_marginSide = millimetres(QStringLiteral("labelMarginSide"), this);
    m_gapX = millimetres(QStringLiteral("labelGapX"), this);
    m_gapY = millimetres(QStringLiteral("labelGapY"), this);
    form->addRow(QStringLiteral("برگ برچسب (رديف × ستون):"), row(this, {m_labelRows, m_labelColumns}));
    form->addRow(QStringLiteral("حاشيه بالا، پايين، کناره ها:"),
                 row(this, {m_marginTop, m_marginBottom, m_marginSide}));
    form->addRow(QStringLiteral("فاصله برچسب ها (افقي، عمودي):"), row(this, {m_gapX, m_gapY}));
    m_rollWidth = millimetres(QStringLiteral("labelRollWidth"), this);
    m_rollHeight = millimetres(QStringLiteral("labelRollHeight"), this);
    m_rollQueue = new QLineEdit(this);
    m_rollQueue->setObjectName(QStringLiteral("labelRollQueue"));
    m_rollQueue->setLayoutDirection(Qt::LeftToRight);
    m_rollQueue->setPlaceholderText(QStringLiteral("CUPS"));
    form->addRow(QStringLiteral("رول چاپگر برچسب (عرض، ارتفاع، صف):"),
                 row(this, {m_rollWidth, m_rollHeight, m_rollQueue}));
    m_shopPrefix = new QLineEdit(this);
    m_shopPrefix->setObjectName(QStringLiteral("shopBarcodePrefix"));
    m_shopPrefix->setMaxLength(6);
    form->addRow(QStringLiteral("پيشوند بارکد فروشگاه:"), m_shopPrefix);
    m_scalePatterns = new QLineEdit(this);
    m_scalePatterns->setObjectName(QStringLiteral("scalePatterns"));
    m_scalePatterns->setLayoutDirection(Qt::LeftToRight);
    m_scalePatterns->setPlaceholderText(QStringLiteral("21,5,weight,3,check; 22,5,price,0,check"));
    form->addRow(QStringLiteral("برچسب ترازو:"), m_scalePatterns);

    m_display = new QComboBox(this);
    m_display->setObjectName(QStringLiteral("displayScreen"));
    // The item data, not the position, carries the setting. This entry holds -1, the value for no
    // display, and must stay first because load() falls back to position 0.
    m_display->addItem(TillSettingsTexts::NoDisplay, -1);
    // The screens are listed once, when the box is built; one plugged in later does not appear in
    // this box.
    const QList<QScreen *> screens = QGuiApplication::screens();
    // The label counts from 1 and the data from 0: a second screen of 1920 by 1080 is shown as
    // number 2 and stored as 1, the index CustomerDisplay::forTill() expects.
    for (int index = 0; index < screens.size(); ++index)
        m_display->addItem(TillSettingsTexts::Screen.arg(index + 1)
                               .arg(screens[index]->geometry().width())
                               .arg(screens[index]->geometry().height()),
                           index);
    m_pole = new QLineEdit(this);
    m_pole->setObjectName(QStringLiteral("poleDisplay"));
    m_pole->setLayoutDirection(Qt::LeftToRight);
    m_pole->setPlaceholderText(QStringLiteral("serial:/dev/ttyUSB1@9600"));
    form->addRow(QStringLiteral("نمايشگر مشتري:"), row(this, {m_display, m_pole}));
}

// Values outside a spin box's range are clamped on the way in, so a read() straight after load()
// may differ from what was loaded.
void TillSettingsBox::load(const TillSettings &s)
{
    m_printer->setText(s.printer);
    m_width->setCurrentIndex(s.rollWidth == 80 ? 1 : 0);
    m_cut->setChecked(s.cut);
    m_drawer->setChecked(s.drawer);
    m_labelRows->setValue(s.labelSheet.rows);
    m_labelColumns->setValue(s.labelSheet.columns);
    m_marginTop->setValue(s.labelSheet.marginTop);
    m_marginBottom->setValue(s.labelSheet.marginBottom);
    m_marginSide->setValue(s.labelSheet.marginRight);
    m_gapX->setValue(s.labelSheet.gapX);
    m_gapY->setValue(s.labelSheet.gapY);
    m_rollWidth->setValue(s.labelRoll.width);
    m_rollHeight->setValue(s.labelRoll.height);
    m_rollQueue->setText(s.labelRoll.queue);
    m_shopPrefix->setText(s.shopBarcodePrefix);
    // read() splits the line at the semicolons again, so no pattern text may contain one.
    m_scalePatterns->setText(s.scalePatterns.join(QStringLiteral("; ")));
    // findData() gives -1 for a screen that is not in the list now. The entry for no display is
    // then selected, and read() returns -1 unless the user picks another.
    const int display = m_display->findData(s.displayScreen);
    m_display->setCurrentIndex(display < 0 ? 0 : display);
    m_pole->setText(s.poleDisplay);
}

// Fills all the plain fields first, then checks the label sheet, the label roll, the pole display
// and the scale patterns in that order. The first failure is returned with its own message and the
// half-filled settings are dropped; the widgets stay as typed.
Outcome<TillSettings> TillSettingsBox::read() const
{
    // Starts from the defaults, not from what load() was given, so a new setting needs a line here
    // or it falls back to its default. The pattern list starts empty, ready for the appends below.
    TillSettings s;
    s.printer = m_printer->text().trimmed();
    s.rollWidth = m_width->currentIndex() == 1 ? 80 : 58;
    s.cut = m_cut->isChecked();
    s.drawer = m_drawer->isChecked();
    s.labelSheet.rows = m_labelRows->value();
    s.labelSheet.columns = m_labelColumns->value();
    s.labelSheet.marginTop = m_marginTop->value();
    s.labelSheet.marginBottom = m_marginBottom->value();
    // One box stands for both side margins, so the settings read here have them equal.
    s.labelSheet.marginLeft = s.labelSheet.marginRight = m_marginSide->value();
    s.labelSheet.gapX = m_gapX->value();
    s.labelSheet.gapY = m_gapY->value();
    s.labelRoll.width = m_rollWidth->value();
    s.labelRoll.height = m_rollHeight->value();
    s.labelRoll.queue = m_rollQueue->text().trimmed();
    s.shopBarcodePrefix = m_shopPrefix->text().trimmed();
    s.displayScreen = m_display->currentData().toInt();
    s.poleDisplay = m_pole->text().trimmed();
    // The size itself is not used; it is worked out for its failure, which tells that the rows,
    // columns, margins and gaps do not give a usable label.
    if (const Outcome<QSizeF> size = s.labelSheet.labelSize(); !size)
        return Outcome<TillSettings>::failure(size);
    if (const Status roll = s.labelRoll.check(); !roll)
        return Outcome<TillSettings>::failure(roll);
    // An empty text means no pole display and must not reach the parser as a path.
    if (!s.poleDisplay.isEmpty())
        if (const Outcome<PrinterPath> pole = PoleDisplay::pathOf(s.poleDisplay); !pole)
            return Outcome<TillSettings>::failure(pole);
    // Empty parts are skipped, so a closing semicolon does no harm and an empty line means no
    // patterns. For "A; B" the second piece goes to the parser with its leading space.
    for (const QString &text : m_scalePatterns->text().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const Outcome<ScalePattern> pattern = ScalePattern::parse(text);
        if (!pattern)
            return Outcome<TillSettings>::failure(pattern);
        // Stores the pattern as the parser writes it, not as it was typed, so the saved text has
        // one form.
        s.scalePatterns << pattern.value().written();
    }
    return Outcome<TillSettings>::success(s);
}

} // namespace bazarnova
