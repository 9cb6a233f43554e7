/*
 * Builds a small centred dialog that names the program, its version and licence, and the place of
 * the current year's data. Everything is laid out in the constructor from the given text and the
 * build's version, and the single button closes the box.
 */
#include "shell/ui/AboutBox.h"

#include "widgets/Screen.h"

#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#ifndef BAZARNOVA_VERSION
#error "BAZARNOVA_VERSION comes from the project version in CMakeLists.txt"
#endif

namespace bazarnova {

// QStringLiteral needs a string literal, so the build must define the macro with its quotes.
QString programVersion()
{
    return QStringLiteral(BAZARNOVA_VERSION);
}

AboutBox::AboutBox(const QString &yearPlace, QWidget *parent) : QDialog(parent)
{
    setUpScreen(this, QStringLiteral("aboutBox"), AboutTexts::Caption);
    setPlacement(this, Placement::Centred);

    auto *layout = new QVBoxLayout(this);
    auto *name = new QLabel(AboutTexts::ProgramName, this);
    name->setObjectName(QStringLiteral("programName"));
    // The label's font is copied, changed and set again, since a change to the copy alone would
    // not reach the label. The size is relative: 10 points become 18.
    QFont large = name->font();
    large.setPointSizeF(large.pointSizeF() * 1.8);
    large.setBold(true);
    name->setFont(large);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    auto *purpose = new QLabel(AboutTexts::Purpose, this);
    purpose->setAlignment(Qt::AlignCenter);
    layout->addWidget(purpose);

    auto *form = new QFormLayout;
    auto *version = new QLabel(programVersion(), this);
    version->setObjectName(QStringLiteral("version"));
    auto *licence = new QLabel(AboutTexts::Licence, this);
    licence->setObjectName(QStringLiteral("licence"));
    // On Windows this shows the path with backslashes.
    auto *yearFile = new QLabel(QDir::toNativeSeparators(yearPlace), this);
    yearFile->setObjectName(QStringLiteral("yearFile"));
    yearFile->setLayoutDirection(Qt::LeftToRight); // paths read left to right
    // Lets the user mark the path with the mouse and copy it.
    yearFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(AboutTexts::VersionLabel, version);
    form->addRow(AboutTexts::LicenceLabel, licence);
    form->addRow(AboutTexts::YearFileLabel, yearFile);
    layout->addLayout(form);

    QPushButton *close = screenButton(AboutTexts::Close, QStringLiteral("close"), this);
    close->setDefault(true); // Enter and Esc both close the box
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addLayout(centredRow({close}));
    close->setFocus();
    setMinimumWidth(420);
}

} // namespace bazarnova
