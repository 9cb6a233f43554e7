#include "widgets/LayoutIndicator.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

#include <algorithm>

namespace bazarnova {

namespace {

const QString kBadgeName = QStringLiteral("keyboardLayoutIndicator");
// Which end of a line edit keeps room for the badge (1 left, 2 right).
const char *const kRoomProperty = "bazarnovaBadgeRoom";
// Between the badge and the edges of the box, and between the badge and the text.
constexpr int kGap = 3;

QFont badgeFont(const QWidget *box)
{
    QFont font = box->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 0.8);
    return font;
}

// One size for both texts, so that nothing moves on a toggle.
QSize badgeSize(const QFont &font)
{
    const QFontMetrics metrics(font);
    const int text = std::max(metrics.horizontalAdvance(LayoutIndicator::textOf(InputLanguage::Farsi)),
                              metrics.horizontalAdvance(LayoutIndicator::textOf(InputLanguage::English)));
    return {text + 2 * kGap, metrics.height() + 2};
}

bool textStartsAtRight(const QLineEdit *edit)
{
    return QStyle::visualAlignment(edit->layoutDirection(), edit->alignment()) & Qt::AlignRight;
}

// A line edit that keeps room for the badge: one typed into, on its own or inside a
// spin or date box (not an editable list's, whose width its entries decide).
bool keepsRoom(const QObject *object)
{
    const auto *edit = qobject_cast<const QLineEdit *>(object);
    return edit && !edit->isReadOnly() && !qobject_cast<const QComboBox *>(edit->parentWidget());
}

// The room for the badge at the end of a line edit where its text does not start. Made
// once, before the box is first laid out: the margins count in its size hint, and made
// on entry they would make the box, and the screen around it, move.
void keepRoom(QLineEdit *edit)
{
    const int side = textStartsAtRight(edit) ? 1 : 2;
    const int kept = edit->property(kRoomProperty).toInt();
    if (kept == side)
        return;
    QMargins margins = edit->textMargins();
    const int width = LayoutIndicator::roomFor(edit);
    if (kept == 1)
        margins.setLeft(margins.left() - width);
    else if (kept == 2)
        margins.setRight(margins.right() - width);
    if (side == 1)
        margins.setLeft(margins.left() + width);
    else
        margins.setRight(margins.right() + width);
    edit->setTextMargins(margins);
    edit->setProperty(kRoomProperty, side);
}

// Where a box shows its text, in the box's own coordinates, and whether the text starts
// at the right.
struct TextArea {
    QRect rect;
    bool textAtRight = true;
    bool atBottom = false; // a box of many lines: the badge sits in its bottom corner
};

TextArea textAreaOf(QWidget *box)
{
    const bool rightToLeft = box->layoutDirection() == Qt::RightToLeft;
    if (auto *view = qobject_cast<QAbstractItemView *>(box)) {
        const QModelIndex current = view->currentIndex();
        QRect cell = view->visualRect(current).intersected(view->viewport()->rect());
        if (cell.isEmpty())
            cell = view->viewport()->rect();
        const QVariant alignment = current.data(Qt::TextAlignmentRole);
        const Qt::Alignment placed =
            QStyle::visualAlignment(view->layoutDirection(),
                                    alignment.isValid() ? Qt::Alignment(alignment.toInt()) : Qt::AlignLeading);
        // Centred text leaves both ends free: the badge takes the one where the line ends.
        const bool textAtRight = (placed & Qt::AlignRight) || ((placed & Qt::AlignHCenter) && rightToLeft);
        return {QRect(view->viewport()->mapTo(box, cell.topLeft()), cell.size()), textAtRight};
    }
    if (auto *area = qobject_cast<QAbstractScrollArea *>(box)) {
        const QWidget *page = area->viewport();
        return {QRect(page->mapTo(box, QPoint()), page->size()), rightToLeft, true};
    }
    // A spin or date box types into a line edit of its own.
    auto *edit = qobject_cast<QLineEdit *>(box);
    const bool own = edit;
    if (!edit)
        edit = box->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
    if (!edit)
        return {box->rect(), rightToLeft};
    const int frame = own && edit->hasFrame() ? kGap : 0;
    return {QRect(edit->mapTo(box, QPoint()), edit->size()).adjusted(frame, 0, -frame, 0), textStartsAtRight(edit)};
}

} // namespace

LayoutIndicator::LayoutIndicator(KeyboardLayout &layout) : QObject(&layout), m_layout(layout)
{
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { follow(now); });
    connect(&m_layout, &KeyboardLayout::switched, this, [this] {
        if (m_box)
            showOn(m_box);
    });
}

QString LayoutIndicator::textOf(InputLanguage language)
{
    return language == InputLanguage::Farsi ? QStringLiteral("فا") : QStringLiteral("EN");
}

int LayoutIndicator::roomFor(const QWidget *box)
{
    return badgeSize(badgeFont(box)).width() + kGap;
}

QLabel *LayoutIndicator::shownIn(const QWidget *window)
{
    auto *badge = window->findChild<QLabel *>(kBadgeName, Qt::FindDirectChildrenOnly);
    return badge && !badge->isHidden() ? badge : nullptr;
}

void LayoutIndicator::follow(QWidget *now)
{
    if (now == m_box)
        return;
    leave();
    if (now && KeyboardLayout::isTextBox(now))
        showOn(now);
}

void LayoutIndicator::leave()
{
    if (auto *view = qobject_cast<QAbstractItemView *>(m_box.data()); view && view->selectionModel())
        disconnect(view->selectionModel(), nullptr, this, nullptr);
    m_box = nullptr;
    if (m_badge)
        m_badge->hide();
}

QLabel *LayoutIndicator::badgeFor(QWidget *window)
{
    if (!m_badge) {
        m_badge = new QLabel(window);
        m_badge->setObjectName(kBadgeName);
        m_badge->setAlignment(Qt::AlignCenter);
        m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_badge->setFocusPolicy(Qt::NoFocus);
    } else if (m_badge->parentWidget() != window) {
        m_badge->setParent(window);
    }
    return m_badge;
}

void LayoutIndicator::showOn(QWidget *box)
{
    if (box != m_box) {
        m_box = box;
        if (auto *view = qobject_cast<QAbstractItemView *>(box); view && view->selectionModel())
            connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, &LayoutIndicator::place);
    }
    QLabel *badge = badgeFor(box->window());
    const InputLanguage language = m_layout.languageIn(box);
    badge->setText(textOf(language));
    // Blue for Persian, brown for Latin: a change of layout shows at a glance.
    badge->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; border-radius: 3px; }")
                             .arg(language == InputLanguage::Farsi ? QStringLiteral("#1f4e8c")
                                                                   : QStringLiteral("#8a4b16")));
    badge->setFont(badgeFont(box));
    place();
    badge->show();
    badge->raise();
}

void LayoutIndicator::place()
{
    if (!m_box || !m_badge)
        return;
    auto *edit = qobject_cast<QLineEdit *>(m_box.data());
    if (!edit)
        edit = m_box->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
    if (keepsRoom(edit))
        keepRoom(edit); // its text may have changed sides since
    const TextArea area = textAreaOf(m_box);
    QSize size = badgeSize(m_badge->font());
    size.setHeight(std::min(size.height(), area.rect.height() - 2 * kGap));
    m_badge->resize(size);
    const int x = area.textAtRight ? area.rect.left() + kGap : area.rect.right() - kGap - size.width() + 1;
    const int y = area.atBottom ? area.rect.bottom() - kGap - size.height() + 1
                                : area.rect.top() + (area.rect.height() - size.height()) / 2;
    m_badge->move(m_box->mapTo(m_box->window(), QPoint(x, y)));
}

bool LayoutIndicator::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Polish:
        if (keepsRoom(watched))
            keepRoom(static_cast<QLineEdit *>(watched));
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::LayoutDirectionChange:
        if (watched == m_box)
            place();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace bazarnova
