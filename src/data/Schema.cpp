#include "data/Schema.h"

namespace bazarnova::Schema {

// A literal, not a variable: other files' statics are made from it before this file's.
QString issuedCodesTable()
{
    return QStringLiteral("IssuedCodes");
}

namespace {

// The program's own tables (see ownTables()).
const QString IssuedCodes = issuedCodesTable();
// The changes of state of the cheques (deposited, cleared, bounced, passed on).
const QString ChequeSteps = QStringLiteral("ChequeSteps");
// What each party owed or was owed when last year closed, settled like an invoice.
const QString OpeningBalances = QStringLiteral("OpeningBalances");
// The cheques carried in that paid last year's invoices: bounced, the balance rises.
const QString CarriedCheques = QStringLiteral("CarriedCheques");
// The year (and its file or schema) a year was made from at the rollover.
const QString CarriedFrom = QStringLiteral("CarriedFrom");
// Every change of the books, chained by hashes so that a removed or altered entry shows.
const QString AuditEntries = QStringLiteral("AuditEntries");
// Every amount sent to the till's card terminal and what came of it.
const QString TerminalPayments = QStringLiteral("TerminalPayments");
// The dated rates of value added tax; the tax of each invoice; the tax invoices to send.
const QString VatRates = QStringLiteral("Vat_Rates");
const QString InvoiceVat = QStringLiteral("Vat_Invoices");
const QString TaxOutbox = QStringLiteral("Tax_Outbox");
// The tills' shifts, what belongs to each, and the Z closes that end them.
const QString Shifts = QStringLiteral("TillShifts");
const QString ShiftEntries = QStringLiteral("ShiftEntries");
const QString ZCloses = QStringLiteral("ZCloses");

const QString Integer = QStringLiteral("INTEGER");
const QString Real = QStringLiteral("REAL");
const QString Text = QStringLiteral("TEXT");
const QString Blob = QStringLiteral("BLOB");
QString varchar(int width)
{
    return QStringLiteral("VARCHAR(%1)").arg(width);
}

// What the taxpayers' system asks of a party: person (1) or company (2), its national code
// or ID, economic code and postal code.
QList<Column> partyTaxColumns()
{
    return {{"TaxKind", Integer}, {"NationalId", Text}, {"EconomicCode", Text}, {"PostalCode", Text}};
}

QList<Column> partyColumns()
{
    return QList<Column>{{"R", Integer}, {"Code", Integer}, {"Name", Text}, {"Family", Text},
                         {"mob", Text},  {"tel", Text},     {"bank", Text}, {"add", Text}}
           + partyTaxColumns();
}

// Where a cheque stands (in hand, deposited, ...) and since when; an empty state is the
// first one, which every cheque of an older file has.
QList<Column> chequeStateColumns()
{
    return {{"State", Integer}, {"StateDate", Text}};
}

// A cheque's Sayad registration: identity, bank, branch, payee and the payee's national
// code, and the days it was registered by its issuer and its receipt confirmed.
QList<Column> sayadColumns()
{
    return {{"Sayad", Text},     {"SayadBank", Text}, {"SayadBranch", Text}, {"Payee", Text},
            {"PayeeCode", Text}, {"SayadReg", Text},  {"SayadConf", Text}};
}

// A cheque passed on in the Sayad system: to whom, that one's national code, and the day the
// transfer was registered; kept with the step that passed it on.
QList<Column> sayadTransferColumns()
{
    return {{"TransferTo", Text}, {"TransferCode", Text}, {"TransferOn", Text}};
}

QList<Column> paymentColumns(const QString &leading)
{
    QList<Column> columns{{"R", Integer}};
    if (leading == QLatin1String("CheckBank"))
        columns += {{"AD", Integer}, {"Code_Fact", Integer}, {"Type_Fact", Text}};
    else
        columns += {{"Code", Integer}, {"Type", Integer}, {"TypeDP", Text}, {"R_ChB", Integer}};
    columns += {{"TypeCh", Text}, {"NF_Ch", Text}, {"NumCh", Text}, {"DateChD", Text}};
    if (leading == QLatin1String("CheckBank"))
        columns += {{"Dc", Integer}};
    columns += {{"Priced", Integer}, {"PricedView", Text}, {"Desc", Text}};
    if (leading == QLatin1String("CheckBank"))
        columns += chequeStateColumns() + sayadColumns();
    return columns;
}

} // namespace


QList<BoundStatement> freshYearRows(const QString &userName, const QString &storedPassword)
{
    BoundStatement settings(QStringLiteral(
        "INSERT INTO Settings (CompanyName, Titr, MSG1, MSG2, Sait, SMS, Email, RowF, TypePrint, "
        "STPrint, Darsad, InsK, YN, V_Emza, ScanCount, QuickPrint) VALUES ('', '', '', '', '', '', '', 15, 0, 0, 0, "
        "1, 0, 0, 1, 0)"));
    BoundStatement account(QStringLiteral("INSERT INTO System (R, UserName, PassWord) VALUES (1,"));
    const QString user = account.bind(userName);
    const QString password = account.bind(storedPassword);
    account.append(QStringLiteral("%1, %2)").arg(user, password));
    return {settings, account};
}

QStringList carriedTables()
{
    // Settlement rows name invoices by kind and code, and this year's invoices take the
    // same codes again: they stay behind with the invoices. Last year's trail stays in
    // last year; the new one names only its last hash.
    static const QStringList leftBehind{QStringLiteral("Data_FactKh1"), QStringLiteral("Data_FactKh2"),
                                        QStringLiteral("Tasvehesab"), AuditEntries, QStringLiteral("TerminalPayments"),
                                        InvoiceVat, TaxOutbox,
                                        // a shift's rows name this year's invoices; its Z stays in its year
                                        Shifts, ShiftEntries, ZCloses};
    QStringList carried;
    for (const QList<TableDefinition> &group : {tables(), ownTables()})
        for (const TableDefinition &table : group)
            if (!leftBehind.contains(table.name))
                carried << table.name;
    return carried;
}

QList<BoundStatement> carriedRowsKept()
{
    // The invoice and settlement row a cheque belonged to stay behind, so it stays as a
    // cheque of the register (origin 2).
    constexpr int kCleared = 2; // CheckBank.State of a cheque cleared (received) or paid (issued)
    BoundStatement done(QStringLiteral("DELETE FROM CheckBank"));
    done.where(QStringLiteral("State = %1").arg(done.bind(kCleared)));
    return {done,
            BoundStatement(QStringLiteral("DELETE FROM ChequeSteps WHERE Cheque NOT IN (SELECT R FROM CheckBank)")),
            BoundStatement(QStringLiteral("UPDATE CheckBank SET AD = 2, Code_Fact = NULL, Type_Fact = ''")),
            // The new year's trail is a chain of its own that starts from last year's last hash.
            BoundStatement(QStringLiteral("UPDATE Settings SET AuditOrigin = AuditHeadHash, AuditHeadR = NULL, "
                                          "AuditHeadHash = NULL, AuditVerifiedR = NULL, AuditVerifiedHash = NULL"))};
}

QString folded(const QString &identifier)
{
    static const QStringList keywords{QStringLiteral("add"), QStringLiteral("desc")};
    return keywords.contains(identifier.toLower()) ? identifier : identifier.toLower();
}

QString quoted(const QString &identifier)
{
    return declared(folded(identifier));
}

QString declared(const QString &identifier)
{
    QString inner = identifier;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString searchKey(const QString &column)
{
    // Each pair is one of normalizeForSearch's foldings, the same in both engines' replace().
    static const QList<std::pair<const char16_t *, const char16_t *>> foldings{
        {u"ي", u"ی"},     {u"ى", u"ی"}, {u"ك", u"ک"}, {u"ۀ", u"ه"},     {u"ة", u"ه"},
        {u"\u0654", u""}, {u"أ", u"ا"}, {u"إ", u"ا"}, {u"\u200C", u""}, {u" ", u""}};
    QString expression = quoted(column);
    for (const auto &[from, to] : foldings)
        expression =
            QStringLiteral("replace(%1, '%2', '%3')").arg(expression, QString::fromUtf16(from), QString::fromUtf16(to));
    return expression;
}

const QList<TableDefinition> &tables()
{
    static const QList<TableDefinition> all{
        {"Sorathesab", {{"Code", Integer}, {"Name", Text}, {"Family", Text}, {"Rem", Integer}, {"RemView", Text}}, {}},
        {"Data_Anbar",
         {{"R", Integer},
          {"Code", Integer},
          {"Name", Text},
          {"GroupK", varchar(50)},
          {"NumberK", Real},
          {"BNumberK", Real},
          {"Price", Integer},
          {"PriceView", Text},
          {"PKH", Integer},
          {"Barcode", Text},
          {"MinStock", Real},
          {"GoodsId", Text},
          {"GoodsUnit", Text},
          {"VatExempt", Integer},
          {"VatRate", Real}},
         {}},
        {"Data_FactKh1",
         {{"R", Integer},      {"Code", Integer}, {"Type", Integer},    {"CodeF", Integer}, {"NameF", Text},
          {"FamilyF", Text},   {"DateS", Text},   {"DS", Integer},      {"Mah", Integer},   {"Roz", Integer},
          {"Sh_F", Real},      {"ShF", Text},     {"DT", varchar(100)}, {"SumT", Real},     {"SumP", Integer},
          {"SumPView", Text},  {"PP", Integer},   {"PPView", Text},     {"Rem", Integer},   {"RemView", Text},
          {"MainSum", Integer}},
         {}},
        {"Data_FactKh2",
         {{"Code", Integer},
          {"Type", Integer},
          {"R", Integer},
          {"CodeF", Integer},
          {"Mah", Integer},
          {"Roz", Integer},
          {"N1", Text},
          {"N2", Text},
          {"N3", Text},
          {"N4", Text},
          {"N5", Text},
          {"N6", Real}},
         {}},
        {"CheckBank", paymentColumns("CheckBank"), {}},
        {"Tasvehesab", paymentColumns("Tasvehesab"), {}},
        {"System", {{"R", Integer}, {"UserName", Text}, {"PassWord", Text}, {"UserRights", Integer}}, {}},
        {"Tel", {{"R", Integer}, {"Name", Text}, {"Family", Text}, {"Tel1", Text}, {"Address", Text}}, {}},
        {"Data_Person", partyColumns(), {}},
        {"Data_cust", partyColumns(), {}},
        {"Settings",
         {{"CompanyName", Text},
          {"Titr", Text},
          {"MSG1", Text},
          {"MSG2", Text},
          {"Sait", varchar(50)},
          {"SMS", varchar(20)},
          {"Email", varchar(50)},
          {"RowF", Integer},
          {"TypePrint", Real},
          {"STPrint", Real},
          {"Darsad", Real},
          {"InsK", Real},
          {"YN", Real},
          {"V_Emza", Integer},
          {"Emza", Blob},
          {"ScanCount", Integer},
          {"QuickPrint", Integer},
          {"ChequeDays", Integer},
          {"DiscountLimit", Real},
          {"AuditHeadR", Integer},
          {"AuditHeadHash", Text},
          {"AuditVerifiedR", Integer},
          {"AuditVerifiedHash", Text},
          {"AuditOrigin", Text},
          {"ReceiptRoll", Integer},
          {"Logo", Blob},
          {"TaxKind", Integer},
          {"EconomicCode", Text},
          {"NationalId", Text},
          {"PostalCode", Text},
          {"BranchCode", Text},
          {"MemoryId", Text},
          {"VatOn", Integer},
          {"VatIncluded", Integer},
          {"TaxPurchases", Integer}},
         {}},
        {"Hazeneh",
         {{"R", Integer},
          {"DDate", Text},
          {"DD", Integer},
          {"DM", Text},
          {"Price", Integer},
          {"PriceView", Text},
          {"Sharh", Text}},
         QStringLiteral("R")},
        {"Nemodar", {{"R", Integer}, {"Mah", Text}, {"Sod", Integer}}, {}},
        {"Group_Anbar", {{"Name", varchar(50)}}, {}},
    };
    return all;
}

const QList<TableDefinition> &ownTables()
{
    static const QList<TableDefinition> own{
        {IssuedCodes, {{"TableName", Text}, {"Highest", Integer}}, QStringLiteral("TableName")},
        // Each change of a cheque's state, with its day and note; Cheque is CheckBank.R.
        {ChequeSteps,
         QList<Column>{{"R", Integer}, {"Cheque", Integer}, {"State", Integer}, {"StateDate", Text}, {"Note", Text}}
             + sayadTransferColumns(),
         QStringLiteral("R")},
        // Type is 10 + the kind whose side the balance is on (its payments are stored
        // under it); Invoices lists last year's invoices it comes from ("3:12 13:2").
        {OpeningBalances,
         {{"Type", Integer},
          {"Code", Integer},
          {"CodeF", Integer},
          {"NameF", Text},
          {"FamilyF", Text},
          {"DateS", Text},
          {"SumP", Integer},
          {"PP", Integer},
          {"Rem", Integer},
          {"RemView", Text},
          {"Invoices", Text}},
         {}},
        // Sign: 1 when the cheque's bounce raises what the balance's side is owed, -1
        // when it lowers it (a cheque of the other side of the party's account).
        {CarriedCheques, {{"Cheque", Integer}, {"Type", Integer}, {"Code", Integer}, {"Sign", Integer}}, {}},
        {CarriedFrom, {{"FromYear", Integer}, {"Source", Text}}, {}},
        // R numbers the entries 1, 2, 3 …; Hash is over the entry and the previous one's.
        {AuditEntries,
         {{"R", Integer},
          {"At", Text},
          {"TillName", Text},
          {"UserName", Text},
          {"Kind", Integer},
          {"Subject", Text},
          {"OldRows", Text},
          {"NewRows", Text},
          {"Hash", Text}},
         QStringLiteral("R")},
        // TpPurpose 1 a sale, 2 a refund; TpState as JournalState; Type, Code and TpPay
        // name the settlement row that records it, once its invoice is stored.
        {TerminalPayments,
         {{"R", Integer},
          {"TpPurpose", Integer},
          {"TpAmount", Integer},
          {"TpState", Integer},
          {"TpDevice", Text},
          {"TpInvoice", Text},
          {"TpSent", Text},
          {"TpRrn", Text},
          {"TpStan", Text},
          {"TpCard", Text},
          {"TpStamp", Text},
          {"TpNote", Text},
          {"Type", Integer},
          {"Code", Integer},
          {"TpPay", Integer}},
         QStringLiteral("R")},
        // VatPercent from FromDate to ToDate (yyyy/mm/dd, both counted; no end: for good).
        {VatRates, {{"R", Integer}, {"FromDate", Text}, {"ToDate", Text}, {"VatPercent", Real}}, {}},
        // Each invoice's totals without and with its tax, by its kind, code and day (yyyymmdd).
        {InvoiceVat,
         {{"Type", Integer},
          {"Code", Integer},
          {"DS", Integer},
          {"NetSum", Integer},
          {"VatSum", Integer},
          {"GrossSum", Integer}},
         {}},
        // TaxSerial is the tax number's serial; TaxType 1 with the buyer identified, 2 without;
        // TaxSubject 1 main, 2 corrective, 3 cancelling, 4 return; RefersTo the TaxNo it
        // corrects, cancels or returns; State 0 to send, 1 sent, 2 accepted, 3 rejected
        // (RejectReason says why); PacketJson the invoice as the taxpayers' system takes it (JSON);
        // FromYear the year of a tax invoice carried unsent into this one (null: this year's own).
        {TaxOutbox,
         {{"TaxSerial", Integer},
          {"Type", Integer},
          {"Code", Integer},
          {"TaxType", Integer},
          {"TaxSubject", Integer},
          {"TaxNo", Text},
          {"RefersTo", Text},
          {"DateS", Text},
          {"DS", Integer},
          {"PartyName", Text},
          {"NetSum", Integer},
          {"VatSum", Integer},
          {"GrossSum", Integer},
          {"State", Integer},
          {"SentReference", Text},
          {"RejectReason", Text},
          {"PacketJson", Text},
          {"FromYear", Integer}},
         QStringLiteral("TaxSerial")},
        // ShClosed 1 once its Z is written; at most one open shift per till.
        {Shifts,
         {{"R", Integer},
          {"ShTill", Text},
          {"ShCashier", Text},
          {"ShDay", Text},
          {"ShOpened", Text},
          {"ShFloat", Integer},
          {"ShClosed", Integer}},
         QStringLiteral("R")},
        // SeRole: 1 received, 2 refunded, 3 an expense, 4 cash in, 5 cash out; SeKind a payment kind;
        // Type and Code the invoice it came from.
        {ShiftEntries,
         {{"R", Integer},
          {"SeShift", Integer},
          {"SeRole", Integer},
          {"SeKind", Integer},
          {"SeAmount", Integer},
          {"SeReason", Text},
          {"Type", Integer},
          {"Code", Integer},
          {"SeStamp", Text}},
         QStringLiteral("R")},
        {ZCloses,
         {{"R", Integer},
          {"ZShift", Integer},
          {"ZTill", Text},
          {"ZCashier", Text},
          {"ZDay", Text},
          {"ZClosed", Text},
          {"ZFloat", Integer},
          {"ZExpected", Integer},
          {"ZCounted", Integer},
          {"ZCard", Integer},
          {"ZBatch", Integer},
          {"ZDifference", Integer},
          {"ZReason", Text},
          {"ZCounts", Text}},
         QStringLiteral("R")},
    };
    return own;
}

QStringList tableNames()
{
    QStringList names;
    for (const TableDefinition &table : tables())
        names << table.name;
    return names;
}

QString createTableSql(const TableDefinition &table, const SqlDialect &dialect)
{
    QStringList definitions;
    for (const Column &column : table.columns)
        definitions << dialect.columnDefinition(table.name, column, column.name == table.primaryKey);
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(dialect.declaredName(table.name), definitions.join(QLatin1String(", ")));
}

// Every character QString::trimmed() takes away, for SQL's trims to find the same names.
QString blanks()
{
    static const QString all = [] {
        QString found;
        for (char32_t c = 0; c <= 0xFFFF; ++c)
            if (QChar::isSpace(c))
                found += QChar(char16_t(c));
        return found;
    }();
    return all;
}

QString untrimmedGoods()
{
    // ltrim and rtrim with a set of characters read the same on both engines.
    const QString set = QLatin1Char('\'') + blanks() + QLatin1Char('\'');
    return QStringLiteral("Name <> rtrim(ltrim(Name, %1), %1)").arg(set);
}

QString goodsWithoutPriceView()
{
    return QStringLiteral("(PriceView IS NULL OR PriceView = '') AND Price IS NOT NULL");
}

QString grouplessGoods()
{
    return QStringLiteral("(GroupK IS NULL OR trim(GroupK) = '')");
}

const QStringList &indexStatements()
{
    static const QStringList statements{
        "CREATE UNIQUE INDEX IF NOT EXISTS Data_FactKh1_Key ON Data_FactKh1 (Type, Code)",
        "CREATE INDEX IF NOT EXISTS Data_FactKh1_Date ON Data_FactKh1 (Type, DS, Code)",
        "CREATE INDEX IF NOT EXISTS Data_FactKh1_Party ON Data_FactKh1 (Type, CodeF)",
        // The account statements sum each party's open remainders in one pass over this
        // index, in party order, without reading the headers.
        "CREATE INDEX IF NOT EXISTS Data_FactKh1_Balance ON Data_FactKh1 (CodeF, Type, Rem)",
        "CREATE INDEX IF NOT EXISTS Data_FactKh2_Key ON Data_FactKh2 (Type, Code, R)",
        // Empty grid rows are most of the line rows and nothing looks them up by goods:
        // the goods index leaves them out (it replaces a full one of older files).
        "DROP INDEX IF EXISTS Data_FactKh2_Goods",
        "CREATE INDEX IF NOT EXISTS Data_FactKh2_GoodsLines ON Data_FactKh2 (N1) WHERE N1 <> ''",
        // The purchase list finds each goods' last purchase in one seek. Type is in the
        // index too, so that the index alone answers its condition (the year file check
        // reads it that way).
        "CREATE INDEX IF NOT EXISTS Data_FactKh2_Purchased ON Data_FactKh2 (N1, Code, Type) "
        "WHERE N1 <> '' AND Type = 1",
        "CREATE INDEX IF NOT EXISTS Data_Anbar_Code ON Data_Anbar (R)",
        "CREATE INDEX IF NOT EXISTS Data_Anbar_Group ON Data_Anbar (GroupK, Code)",
        "CREATE INDEX IF NOT EXISTS Data_Anbar_Name ON Data_Anbar (Name)",
        // A scan finds one goods: a barcode belongs to one goods at most (empty ones to none).
        "CREATE UNIQUE INDEX IF NOT EXISTS Data_Anbar_Barcode ON Data_Anbar (Barcode) WHERE Barcode <> ''",
        // The name searches' indexes are built on searchKey(); a search uses one only while
        // its expression is the index's own. When the folding changes, the indexes take a new
        // name and those of the folding before are dropped, so that every file rebuilds them.
        "DROP INDEX IF EXISTS Data_Anbar_GroupName",
        "DROP INDEX IF EXISTS Data_cust_Name",
        "DROP INDEX IF EXISTS Data_Person_Name",
        "CREATE INDEX IF NOT EXISTS Data_Anbar_GroupSearch2 ON Data_Anbar (GroupK, " + searchKey("Name") + ")",
        "CREATE INDEX IF NOT EXISTS Data_cust_Search2 ON Data_cust (" + searchKey("Name") + ", " + searchKey("Family")
            + ")",
        "CREATE INDEX IF NOT EXISTS Data_Person_Search2 ON Data_Person (" + searchKey("Name") + ", "
            + searchKey("Family") + ")",
        "CREATE INDEX IF NOT EXISTS Group_Anbar_Name ON Group_Anbar (Name)",
        "CREATE INDEX IF NOT EXISTS CheckBank_Due ON CheckBank (Dc)",
        // A payment counts unless its cheque bounced: each payment looks its cheque up.
        "CREATE INDEX IF NOT EXISTS CheckBank_Key ON CheckBank (R)",
        "CREATE INDEX IF NOT EXISTS ChequeSteps_Cheque ON ChequeSteps (Cheque)",
        "CREATE INDEX IF NOT EXISTS Tasvehesab_Cheque ON Tasvehesab (R_ChB)",
        "CREATE INDEX IF NOT EXISTS Tasvehesab_Invoice ON Tasvehesab (Type, Code)",
        "CREATE INDEX IF NOT EXISTS Hazeneh_Date ON Hazeneh (DD)",
        "CREATE INDEX IF NOT EXISTS Data_cust_Code ON Data_cust (Code)",
        "CREATE INDEX IF NOT EXISTS Data_Person_Code ON Data_Person (Code)",
        "CREATE UNIQUE INDEX IF NOT EXISTS OpeningBalances_Key ON OpeningBalances (Type, Code)",
        "CREATE INDEX IF NOT EXISTS CarriedCheques_Cheque ON CarriedCheques (Cheque)",
        // The year's size must not slow a store down. A return finds the other returns of
        // its original invoice (Sh_F holds the original's code) in one seek.
        "CREATE INDEX IF NOT EXISTS Data_FactKh1_Returned ON Data_FactKh1 (Type, Sh_F)",
        // The profit charts sum a kind's totals and costs over a date range from the index
        // alone, in date order, without a read of each header.
        "CREATE INDEX IF NOT EXISTS Data_FactKh1_Sums ON Data_FactKh1 (Type, DS, SumP, MainSum)",
        // A login waits for no pass over every goods: the upgrade's passes read these.
        "CREATE INDEX IF NOT EXISTS Data_Anbar_Untrimmed ON Data_Anbar (Code, R) WHERE " + untrimmedGoods(),
        "CREATE INDEX IF NOT EXISTS Data_Anbar_WithoutView ON Data_Anbar (R) WHERE " + goodsWithoutPriceView(),
        "CREATE INDEX IF NOT EXISTS Data_Anbar_Groupless ON Data_Anbar (GroupK) WHERE " + grouplessGoods(),
        "CREATE INDEX IF NOT EXISTS TerminalPayments_Open ON TerminalPayments (TpState)",
        // The VAT report and the charts sum by kind and day from the index alone; the
        // outbox finds an invoice's tax invoices.
        "CREATE UNIQUE INDEX IF NOT EXISTS Vat_Invoices_Key ON Vat_Invoices (Type, Code)",
        "CREATE INDEX IF NOT EXISTS Vat_Invoices_Date ON Vat_Invoices (Type, DS, VatSum)",
        "CREATE INDEX IF NOT EXISTS Tax_Outbox_Invoice ON Tax_Outbox (Type, Code)",
        "CREATE INDEX IF NOT EXISTS TillShifts_Till ON TillShifts (ShTill, ShClosed)",
        "CREATE INDEX IF NOT EXISTS ShiftEntries_Shift ON ShiftEntries (SeShift)",
        "CREATE UNIQUE INDEX IF NOT EXISTS ZCloses_Shift ON ZCloses (ZShift)",
    };
    return statements;
}

const QList<UpgradeStep> &upgradeSteps()
{
    // "number" of the older installations is a 64-bit float, "string" a text column.
    static const QList<UpgradeStep> steps{
        AddColumns{"Settings", {{"InsK", Real}, {"YN", Real}}},
        AddColumns{"Data_Anbar", {{"BNumberK", Real}}},
        AddColumns{"Data_FactKh2", {{"N6", Real}}},
        ChangeColumnType{"Data_FactKh1", {"DT", varchar(100)}},
        ChangeColumnType{"Data_FactKh1", {"Sh_F", Real}},
        ChangeColumnType{"Data_FactKh1", {"SumT", Real}},
        ChangeColumnType{"Data_Anbar", {"NumberK", Real}},
        AddColumns{"Hazeneh", {{"PriceView", Text}}},
        AddColumns{"CheckBank", {{"PricedView", Text}}},
        AddColumns{"Tasvehesab", {{"PricedView", Text}}},
        AddColumns{"Sorathesab", {{"RemView", Text}}},
        AddColumns{"Data_FactKh1", {{"PPView", Text}, {"RemView", Text}, {"SumPView", Text}}},
        AddColumns{"Data_Anbar", {{"PriceView", Text}}},
        AddColumns{"Settings", {{"Sait", varchar(50)}, {"SMS", varchar(20)}, {"Email", varchar(50)}}},
        AddColumns{"Settings", {{"Darsad", Real}}},
        AddColumns{"Settings", {{"TypePrint", Real}}},
        AddColumns{"Settings", {{"STPrint", Real}}},
        AddColumns{"Data_Anbar", {{"GroupK", varchar(50)}}},
        CreateTable{"Group_Anbar"},
        CreateTable{IssuedCodes},
        RecordIssuedCodes{"Data_cust"},
        RecordIssuedCodes{"Data_Person"},
        TrimGoodsNames{},
        AddColumns{"Data_Anbar", {{"Barcode", Text}}},
        AddColumns{"Settings", {{"ScanCount", Integer}, {"QuickPrint", Integer}}},
        // The goods' minimum stock: empty (no minimum) for the goods already there.
        AddColumns{"Data_Anbar", {{"MinStock", Real}}},
        // Cheques through their life: the state of each, its steps, and how many days
        // ahead the login reminds of the shop's own cheques.
        AddColumns{"CheckBank", chequeStateColumns()},
        CreateTable{ChequeSteps},
        AddColumns{"Settings", {{"ChequeDays", Integer}}},
        FillGoodsPriceViews{},
        GroupEveryGoods{},
        // What last year left open, carried into a year at its rollover.
        CreateTable{OpeningBalances},
        CreateTable{CarriedCheques},
        CreateTable{CarriedFrom},
        // Who may do what, and the audit trail: an account without rights stored has every
        // right (as all had before), no discount limit is set, and the chain's points
        // (its last entry, the last one verified, last year's last hash) start empty.
        AddColumns{"System", {{"UserRights", Integer}}},
        AddColumns{"Settings", {{"DiscountLimit", Real}}},
        AddColumns{"Settings",
                   {{"AuditHeadR", Integer},
                    {"AuditHeadHash", Text},
                    {"AuditVerifiedR", Integer},
                    {"AuditVerifiedHash", Text},
                    {"AuditOrigin", Text}}},
        CreateTable{AuditEntries},
        // The receipt roll's width (58 or 80 mm; empty in older files: 58) and the shop's
        // logo printed on its invoices.
        AddColumns{"Settings", {{"ReceiptRoll", Integer}, {"Logo", Blob}}},
        // Payments beyond cash and cheques: the journal of the amounts sent to the till's
        // card terminal, and the cheques' Sayad identity, payee and registration days.
        CreateTable{TerminalPayments},
        AddColumns{"CheckBank", sayadColumns()},
        // Invoices for the taxpayers' system: the shop's, parties' and goods' identities,
        // the dated VAT rates, each invoice's tax and the tax invoices to send.
        AddColumns{"Settings",
                   {{"TaxKind", Integer},
                    {"EconomicCode", Text},
                    {"NationalId", Text},
                    {"PostalCode", Text},
                    {"BranchCode", Text},
                    {"MemoryId", Text},
                    {"VatOn", Integer},
                    {"VatIncluded", Integer},
                    {"TaxPurchases", Integer}}},
        AddColumns{"Data_cust", partyTaxColumns()},
        AddColumns{"Data_Person", partyTaxColumns()},
        AddColumns{"Data_Anbar", {{"GoodsId", Text}, {"GoodsUnit", Text}, {"VatExempt", Integer}, {"VatRate", Real}}},
        CreateTable{VatRates},
        CreateTable{InvoiceVat},
        CreateTable{TaxOutbox},
        // The tills' shifts and their Z closes.
        CreateTable{Shifts},
        CreateTable{ShiftEntries},
        CreateTable{ZCloses},
        // A tax invoice carried from last year's last days names the year it was issued in.
        AddColumns{TaxOutbox, {{"FromYear", Integer}}},
        // A cheque passed on records its registered transfer in the Sayad system with the step.
        AddColumns{ChequeSteps, sayadTransferColumns()},
    };
    return steps;
}

} // namespace bazarnova::Schema
