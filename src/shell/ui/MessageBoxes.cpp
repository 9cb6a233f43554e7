#include "shell/ui/MessageBoxes.h"

#include "widgets/Screen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace bazarnova {

namespace {

const QString kYesNoCaption = QStringLiteral("اخطار");
const QString kYes = QStringLiteral("بله");
const QString kNo = QStringLiteral("خير");
const QString kConfirm = QStringLiteral("تاييد");
constexpr int kTextMinimumWidth = 320;

QPixmap pictureOf(Messages::Variant variant)
{
    // Qt's own pictures: a white "i" on blue, a white cross on a red disc.
    const QStyle::StandardPixmap which =
        variant == Messages::Variant::Deletion ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxInformation;
    return QApplication::style()->standardIcon(which).pixmap(48, 48);
}

QPushButton *makeButton(const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setFocusPolicy(Qt::NoFocus); // Enter and Esc answer; there is no button to move to
    button->setAutoDefault(false);
    button->setMinimumWidth(90);
    return button;
}

} // namespace

MessageBox::MessageBox(Kind kind, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_kind(kind)
{
    setObjectName(kind == Kind::YesNo ? QStringLiteral("yesNoBox") : QStringLiteral("informationBox"));
    setModal(true);
    setLayoutDirection(Qt::RightToLeft);
    setWindowTitle(kind == Kind::YesNo ? kYesNoCaption : QString());
    setPlacement(this, Placement::Centred);
    paintScreenColour(this);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize); // each text sizes the reused box anew
    auto *message = new QHBoxLayout;
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("picture"));
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true); // a text wider than the box goes on over more lines
    QFont font = m_text->font();
    font.setPointSize(font.pointSize() + 1);
    m_text->setFont(font);
    message->addWidget(m_picture);
    message->addWidget(m_text, 1);
    layout->addLayout(message);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    if (kind == Kind::YesNo) {
        QPushButton *yes = makeButton(kYes, this);
        yes->setObjectName(QStringLiteral("yes"));
        QPushButton *no = makeButton(kNo, this);
        no->setObjectName(QStringLiteral("no"));
        connect(yes, &QPushButton::clicked, this, [this] { answer(true); });
        connect(no, &QPushButton::clicked, this, [this] { answer(false); });
        buttons->addWidget(yes);
        buttons->addWidget(no);
    } else {
        QPushButton *confirm = makeButton(kConfirm, this);
        confirm->setObjectName(QStringLiteral("confirm"));
        connect(confirm, &QPushButton::clicked, this, [this] { answer(true); });
        buttons->addWidget(confirm);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
}

bool MessageBox::run(const QString &text, Messages::Variant variant)
{
    m_closePermitted = false;
    m_text->setText(text.trimmed());
    m_picture->setPixmap(pictureOf(m_kind == Kind::Information ? Messages::Variant::Question : variant));
    fitText();
    exec();
    return m_lastAnswerYes;
}

void MessageBox::fitText()
{
    // As wide as its longest line, within limits: a long text wraps rather than running
    // past the box's edges (Qt caps a window at two thirds of the screen and cuts the rest).
    // A text too tall for the screen at half its width may take nine tenths of it.
    const QScreen *shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect available = shownOn ? shownOn->availableGeometry() : QRect(0, 0, 960, 720);
    const int roomAbove = available.height() * 8 / 10; // the picture's row leaves the buttons room
    for (const int widest : {std::max(kTextMinimumWidth, available.width() / 2),
                             std::max(kTextMinimumWidth, available.width() * 9 / 10)}) {
        const QRect lines = m_text->fontMetrics().boundingRect(QRect(0, 0, widest, QWIDGETSIZE_MAX),
                                                               Qt::AlignCenter | Qt::TextWordWrap, m_text->text());
        const int width = std::clamp(lines.width() + 2 * m_text->margin() + 2, kTextMinimumWidth, widest);
        m_text->setFixedWidth(width);
        m_text->setFixedHeight(m_text->heightForWidth(width));
        if (m_text->height() <= roomAbove)
            break;
    }
    adjustSize();
}

// Both flags are set before done() ends exec(), so run() returns the new reply.
void MessageBox::answer(bool yes)
{
    m_lastAnswerYes = yes;
    m_closePermitted = true;
    done(yes ? Accepted : Rejected);
}

// Enter means yes, even for a Deletion question. Esc in an information box is swallowed here;
// passed on, QDialog would turn it into reject().
void MessageBox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        answer(true);
        return;
    case Qt::Key_Escape:
        if (m_kind == Kind::YesNo)
            answer(false); // the information box waits for its button
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void MessageBox::closeEvent(QCloseEvent *event)
{
    if (m_closePermitted)
        event->accept();
    else
        event->ignore();
}

void MessageBox::reject()
{
    if (m_closePermitted)
        QDialog::reject();
}

// The boxes are widgets created together with this object, so the QApplication must exist before
// it does.
MessageBoxes::MessageBoxes() : m_yesNo(MessageBox::Kind::YesNo), m_information(MessageBox::Kind::Information) {}

bool MessageBoxes::askYesNo(const QString &text, Variant variant)
{
    return m_yesNo.run(text, variant);
}

void MessageBoxes::showInfo(const QString &text)
{
    m_information.run(text);
}

} // namespace bazarnova
