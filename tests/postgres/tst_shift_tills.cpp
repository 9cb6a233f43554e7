// Two tills as two processes on the server's books: one closes its Z while the other sells; each Z counts its own.
#include "data/YearDatabase.h"
#include "kernel/Passwords.h"
#include "money/Shifts.h"
#include "support/TestServer.h"
#include "support/YearFileFixtures.h"

#include <QProcess>
#include <QTest>

#include <memory>

using namespace bazarnova;
using namespace bazarnova::test;

class ShiftTillsTest : public QObject {
    Q_OBJECT
private slots:
    void oneTillClosesWhileTheOtherSells();
};

// Till "1" sells 20 sales of 1,000 rials and closes; till "2" sells 150 of 3,000 and closes
// after it. Each Z expects its float and its own sales, and every sale row of a till is in
// that till's shift.
void ShiftTillsTest::oneTillClosesWhileTheOtherSells()
{
    struct Till {
        QString name;
        int sales;
        qint64 price;
        qint64 openingFloat;
    };
    const QList<Till> tills{{QStringLiteral("1"), 20, 1000, 200000}, {QStringLiteral("2"), 150, 3000, 500000}};
    const ServerYear year(QStringLiteral("مدير"), Passwords::hash(QStringLiteral("1234")));
    YearDatabase database;
    QCOMPARE(database.openOnServer(year.server(), year.schema()), YearDatabase::OpenStatus::Opened);
    const QSqlDatabase db = database.connection();
    execOrFail(db, "INSERT INTO Data_Anbar (R, Code, Name, GroupK, NumberK, BNumberK, Price, PriceView, PKH) "
                   "VALUES (1, 1, 'G1', 'g', 100000, 100000, 1000, '1,000', 700)");

    std::vector<std::unique_ptr<QProcess>> processes;
    for (const Till &till : tills) {
        auto process = std::make_unique<QProcess>();
        process->start(QStringLiteral(SHIFT_TILL_WORKER),
                       {year.server().host, year.schema(), till.name, QString::number(till.sales),
                        QString::number(till.price), QString::number(till.openingFloat)});
        QVERIFY2(process->waitForStarted(), "a till did not start");
        QVERIFY2(process->waitForReadyRead(60000), "a till did not open its shift");
        QCOMPARE(process->readLine().trimmed(), QByteArray("ready"));
        processes.push_back(std::move(process));
    }
    for (const auto &process : processes)
        process->write("go\n");
    QList<qint64> numbers;
    for (const auto &process : processes) {
        QVERIFY2(process->waitForFinished(120000), "a till did not finish in two minutes");
        QVERIFY2(process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0,
                 process->readAllStandardError().constData());
        const QByteArray line = process->readAllStandardOutput().trimmed();
        QVERIFY2(line.startsWith("z "), line.constData());
        numbers << line.mid(2).toLongLong();
    }
    // The first till closed while the second was still selling.
    QCOMPARE(numbers, (QList<qint64>{1, 2}));

    const Shifts shifts(db);
    for (int index = 0; index < tills.size(); ++index) {
        const Till &till = tills.at(index);
        const std::optional<Shifts::ZReport> report = shifts.zReport(numbers.at(index));
        QVERIFY(report);
        QCOMPARE(report->z.till, till.name);
        QCOMPARE(report->z.expected, till.openingFloat + till.sales * till.price);
        QCOMPARE(report->z.difference, qint64(0));
        QCOMPARE(report->figures.cashReceived, till.sales * till.price);
        // Every sale of the till in its shift, none of the other's.
        QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM ShiftEntries WHERE SeShift = %1").arg(report->z.shift))
                     .toInt(),
                 till.sales);
        QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM Data_FactKh1 WHERE Type = 3 AND FamilyF = '%1'")
                                .arg(till.name))
                     .toInt(),
                 till.sales);
    }
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM ShiftEntries").toInt(), 170);
}

QTEST_GUILESS_MAIN(ShiftTillsTest)
#include "tst_shift_tills.moc"
