#pragma once

#include <QDialog>
#include <QString>

namespace bazarnova {


namespace AboutTexts {
inline const QString Caption = QStringLiteral("درباره برنامه");
inline const QString ProgramName = QStringLiteral("بازارنوا");
inline const QString Purpose = QStringLiteral("حسابداري فروشگاه");
inline const QString VersionLabel = QStringLiteral("نسخه:");
inline const QString LicenceLabel = QStringLiteral("مجوز:");
inline const QString Licence = QStringLiteral("کليه حقوق براي سازندگان برنامه محفوظ است");
inline const QString YearFileLabel = QStringLiteral("فايل سال:");
inline const QString Close = QStringLiteral("تاييد");
} // namespace AboutTexts

// The program's version, as the build names it.
QString programVersion();

// The program's name, version and licence, and the year file it is working on.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    // yearPlace: the year file, or in network mode the server and the year's schema.
    explicit AboutBox(const QString &yearPlace, QWidget *parent = nullptr);
};

} // namespace bazarnova
