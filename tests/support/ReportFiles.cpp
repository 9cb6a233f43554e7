/*
 * Renders laid-out report pages to a PDF and, where pdftoppm is found on the PATH, has it draw
 * that PDF as pictures for a person to look at.
 */
#include "support/ReportFiles.h"

#include "printing/ReportPainter.h"
#include "support/YearFileFixtures.h"

#include <QProcess>
#include <QStandardPaths>

namespace bazarnova::test {

bool writePdfAndPictures(const QList<ReportPage> &pages, const QString &name, int dotsPerInch)
{
    const QString pdf = outputPath(name + QStringLiteral(".pdf"));
    if (!ReportPainter::writePdf(pages, pdf).ok())
        return false;
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    // The result speaks for the PDF alone: pdftoppm's exit code does not change it.
    if (!pdftoppm.isEmpty())
        QProcess::execute(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dotsPerInch), pdf,
                                     outputPath(name)});
    return true;
}

} // namespace bazarnova::test
