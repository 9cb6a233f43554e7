// A full disk, a real one: each case mounts a small file system of its own and fills it.
#include "catalogue/Goods.h"
#include "data/OpenFailure.h"
#include "data/WriteFailure.h"
#include "data/YearDatabase.h"
#include "shell/DatabaseStartup.h"
#include "support/YearFileFixtures.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

using namespace bazarnova;
using namespace bazarnova::test;

namespace {

// Why this test cannot mount a file system here; empty when it can.
QString g_noMounts;

bool writeFile(const char *path, const QByteArray &text)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// The test's mounts are its own and vanish with it. Done before the application starts
// a thread: a process enters a new user namespace only while it has one thread.
void enterMountsOfOurOwn()
{
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    // A user other than root mounts inside a user namespace of its own, as itself.
    if (unshare(CLONE_NEWNS | (uid == 0 ? 0 : CLONE_NEWUSER)) != 0) {
        g_noMounts = QStringLiteral("no mount namespace: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    if (uid != 0
        && !(writeFile("/proc/self/setgroups", "deny")
             && writeFile("/proc/self/uid_map", QByteArray::number(uid) + ' ' + QByteArray::number(uid) + " 1")
             && writeFile("/proc/self/gid_map", QByteArray::number(gid) + ' ' + QByteArray::number(gid) + " 1"))) {
        g_noMounts = QStringLiteral("the user namespace's ids could not be mapped");
        return;
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        g_noMounts = QStringLiteral("mounts not private: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
}

// A file system of a few hundred kilobytes in a folder of its own.
class SmallDisk {
public:
    explicit SmallDisk(int kilobytes)
    {
        if (g_noMounts.isEmpty()) {
            const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
            m_mounted =
                mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData()) == 0;
            if (!m_mounted)
                m_why = QStringLiteral("tmpfs not mounted: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        } else {
            m_why = g_noMounts;
        }
    }
    ~SmallDisk()
    {
        if (m_mounted)
            umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    // Why it is not there, or empty.
    QString whyMissing() const { return m_why; }
    QString path() const { return m_dir.path(); }
    YearFiles files() const { return YearFiles(m_dir.path()); }

    // What room is left is taken by a file of its own.
    void fill() const
    {
        QFile filler(QDir(m_dir.path()).filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {}
        // The last block that did not fit, in smaller pieces.
        const QByteArray byte(1, 'x');
        while (filler.write(byte) == 1 && filler.flush()) {}
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_why;
};

#define REQUIRE_DISK(disk)                                                                                             \
    if (!(disk).whyMissing().isEmpty())                                                                                \
    QSKIP(qPrintable((disk).whyMissing()))

} // namespace

class FullDiskTest : public QObject {
    Q_OBJECT
private slots:
    void storeOnAFullDiskSaysSo();
    void startOnAFullDiskSaysSo_data();
    void startOnAFullDiskSaysSo();
};

// The store's rows fit in memory; the disk refuses them when the commit writes them out.
void FullDiskTest::storeOnAFullDiskSaysSo()
{
    SmallDisk disk(2048);
    REQUIRE_DISK(disk);
    makeYearFileWithBusiness(disk.files(), 1405);
    YearDatabase database;
    QCOMPARE(database.open(disk.files().pathFor(1405)), YearDatabase::OpenStatus::Opened);
    const QString before = tableRows(database.connection(), "Data_Anbar");
    disk.fill();

    GoodsCatalogue goods(database.connection());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("full")); // the log gets the SQL error
    const Status added = goods.add("2", QStringLiteral("عدس"), "120000", QStringLiteral("لبنيات"));
    QCOMPARE(added.error(), GoodsTexts::Failed + '\n' + WriteFailureTexts::DiskFull);
    QCOMPARE(added.problem(), Problem::Failed);
    QCOMPARE(tableRows(database.connection(), "Data_Anbar"), before);
}

void FullDiskTest::startOnAFullDiskSaysSo_data()
{
    QTest::addColumn<bool>("lastYearThere");
    QTest::addColumn<QString>("making");
    QTest::newRow("the new year from the last") << true << YearFileTexts::CopyFailed;
    // Said before the password is asked.
    QTest::newRow("a new installation") << false << QString();
}

void FullDiskTest::startOnAFullDiskSaysSo()
{
    QFETCH(bool, lastYearThere);
    QFETCH(QString, making);
    SmallDisk disk(2048);
    REQUIRE_DISK(disk);
    if (lastYearThere)
        makeYearFileWithBusiness(disk.files(), 1404);
    disk.fill();

    YearDatabase database;
    int asked = 0;
    const StartupResult result = openDatabase(database, disk.files(), 1405, [&asked] {
        ++asked;
        return std::optional<QString>("1");
    });
    QCOMPARE(result.status, StartupStatus::Failed);
    QCOMPARE(asked, 0);
    const QString full = OpenFailureTexts::DiskFull.arg(QDir::toNativeSeparators(disk.path()));
    QCOMPARE(openFailedText(result),
             YearFileTexts::OpenFailed + '\n' + (making.isEmpty() ? full : making + '\n' + full));
    QVERIFY(!disk.files().exists(1405));
}

int main(int argc, char *argv[])
{
    enterMountsOfOurOwn();
    QCoreApplication app(argc, argv);
    FullDiskTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_full_disk.moc"
