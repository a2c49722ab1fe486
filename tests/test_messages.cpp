// What the player reads of a failure: text from outside escaped, SQLite's and the system's
// reasons worded in Serbian whatever the locale.

#include "messages.h"

#include <QtTest>

#include <cerrno>
#include <clocale>
#include <cstring>

// Holds the three functions that word a failure for the player to exact texts: escaped,
// sqliteReason and systemReason. The first two are table tests, where a row pairs an input with
// the whole expected string, so a changed wording fails its row. The third sweeps a range of error
// numbers under several locales and compares each reason with the C library's own text. That test
// changes the locale of the whole process and puts it back on leaving, so the slots do not depend
// on each other's order.
class TestMessages : public QObject {
    Q_OBJECT
private slots:
    // QtTest finds a table by name: the slot with the suffix _data fills it, and the slot without
    // the suffix runs once per row. The two names must change together.
    void escapesWhatATerminalWouldAct_data();
    void escapesWhatATerminalWouldAct();
    void sqliteReasons_data();
    void sqliteReasons();
    void systemReasonsInAnyLocale_data();
    void systemReasonsInAnyLocale();
};

// The rows fix three escape forms by code point: up to U+00FF a backslash, x and two digits, up to
// U+FFFF a u and four digits, beyond that a capital U and eight. The hex digits are small letters.
void TestMessages::escapesWhatATerminalWouldAct_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("window title, then colour") << QStringLiteral("\x1b]0;PWNED\x07\x1b[31mRED")
                                               << QStringLiteral("\\x1b]0;PWNED\\x07\\x1b[31mRED");
    QTest::newRow("C1 control sequence introducer") << QStringLiteral("\u009b2J") << QStringLiteral("\\x9b2J");
    // The length 10 is given because the text holds a NUL in the middle: read as a plain C string
    // it would end after the d, and neither the NUL nor the DEL would be tested.
    QTest::newRow("line ends, tab, NUL and DEL") << QString::fromLatin1("a\nb\rc\td\0e\x7f", 10)
                                                 << QStringLiteral("a\\x0ab\\x0dc\\x09d\\x00e\\x7f");
    QTest::newRow("right-to-left override") << QStringLiteral("kuca\u202eacuk") << QStringLiteral("kuca\\u202eacuk");
    QTest::newRow("zero-width space and joiner") << QStringLiteral("a\u200bb\u200dc") << QStringLiteral("a\\u200bb\\u200dc");
    QTest::newRow("line and paragraph separators") << QStringLiteral("a\u2028b\u2029c") << QStringLiteral("a\\u2028b\\u2029c");
    QTest::newRow("private use") << QStringLiteral("\ue000") << QStringLiteral("\\ue000");
    // In a QString this character is a surrogate pair, two QChars. The expected text has one
    // eight-digit escape, so the pair must be joined before it is judged and written.
    QTest::newRow("tag character, outside the BMP") << QString::fromUcs4(U"x\U000E0001y") << QStringLiteral("x\\U000e0001y");
    QTest::newRow("letters with diacritics and Cyrillic stay") << QStringLiteral("čćžšđ ЉУБАВ") << QStringLiteral("čćžšđ ЉУБАВ");
    // Bytes that are no UTF-8 arrive as replacement characters: visible, acting on nothing.
    QTest::newRow("bytes no UTF-8") << QString::fromUtf8("a\xff\xfe" "b") << QStringLiteral("a\ufffd\ufffdb");
    // QCOMPARE treats a null QString and an empty one as equal, so either result passes this row.
    QTest::newRow("empty") << QString() << QString();
}

void TestMessages::escapesWhatATerminalWouldAct()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(kodrevina::escaped(text), shown);
}

// The expected text is the Serbian reason followed by SQLite's own words in parentheses. Both
// parts are compared, so the detail must come through unchanged unless it holds something to
// escape.
void TestMessages::sqliteReasons_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("detail");
    QTest::addColumn<QString>("reason");
    // SQLite's texts a player has met, with the codes they come with.
    QTest::newRow("locked") << 5 << QByteArray("database is locked")
                            << QStringLiteral("baza je zauzeta: drugi program je menja (SQLite: database is locked)");
    QTest::newRow("disk I/O error") << 10 << QByteArray("disk I/O error")
                                    << QStringLiteral("greska pri citanju ili pisanju na disku (SQLite: disk I/O error)");
    // An extended code: the shift binds before the or, so this is 512 + 10 = 522. The low byte is
    // still 10, the code of the row above, yet the reason must be the narrower one.
    QTest::newRow("short read") << (10 | 2 << 8) << QByteArray("disk I/O error")
                                << QStringLiteral("datoteka baze je kraca nego sto treba (SQLite: disk I/O error)");
    QTest::newRow("full") << 13 << QByteArray("database or disk is full")
                          << QStringLiteral("na disku nema vise mesta (SQLite: database or disk is full)");
    QTest::newRow("malformed") << 11 << QByteArray("database disk image is malformed")
                               << QStringLiteral("baza je ostecena (SQLite: database disk image is malformed)");
    QTest::newRow("not a database") << 26 << QByteArray("file is not a database")
                                    << QStringLiteral("datoteka nije SQLite baza (SQLite: file is not a database)");
    QTest::newRow("cannot open") << 14 << QByteArray("unable to open database file")
                                 << QStringLiteral("datoteka baze ne moze da se otvori (SQLite: unable to open database file)");
    QTest::newRow("read-only") << 8 << QByteArray("attempt to write a readonly database")
                               << QStringLiteral("u bazu ne moze da se pise (SQLite: attempt to write a readonly database)");
    // Again an extended code, 1536 + 8 = 1544. It carries the same detail as plain 8, so the code
    // alone must tell the folder from the database.
    QTest::newRow("read-only folder") << (8 | 6 << 8) << QByteArray("attempt to write a readonly database")
                                      << QStringLiteral("u folder baze ne moze da se pise (SQLite: attempt to write a readonly database)");
    QTest::newRow("out of memory") << 7 << QByteArray("out of memory") << QStringLiteral("nema dovoljno memorije (SQLite: out of memory)");
    QTest::newRow("interrupted") << 9 << QByteArray("interrupted") << QStringLiteral("citanje je prekinuto (SQLite: interrupted)");
    // SQLite quotes the file's own names: escaped, they act on no terminal.
    QTest::newRow("a name from the file") << 1 << QByteArray("unknown function: \x1b]0;PWNED\x07\x1b[31mRED")
                                          << QStringLiteral("greska u upitu ili u semi baze (SQLite: unknown function: "
                                                            "\\x1b]0;PWNED\\x07\\x1b[31mRED)");
    // With no detail to quote, the parentheses go too and the Serbian reason stands alone.
    QTest::newRow("no text of SQLite's") << 13 << QByteArray() << QStringLiteral("na disku nema vise mesta");
    // A code without a wording of its own is shown by its number, so the player still has
    // something to report.
    QTest::newRow("a code of a later SQLite") << 99 << QByteArray("whatever")
                                              << QStringLiteral("greska biblioteke SQLite broj 99 (SQLite: whatever)");
}

void TestMessages::sqliteReasons()
{
    QFETCH(int, code);
    QFETCH(QByteArray, detail);
    QFETCH(QString, reason);
    QCOMPARE(kodrevina::sqliteReason(code, detail.toStdString()), reason);
}

void TestMessages::systemReasonsInAnyLocale_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::newRow("C") << QByteArray("C");
    // Where the system has the locale (the C library's texts are Cyrillic in it).
    QTest::newRow("sr_RS") << QByteArray("sr_RS.UTF-8");
    QTest::newRow("sr_RS@latin") << QByteArray("sr_RS.UTF-8@latin");
}

// A locale the system lacks skips its row and does not fail it. Otherwise every reason in the
// range must differ from the C library's text and be plain ASCII.
void TestMessages::systemReasonsInAnyLocale()
{
    QFETCH(QByteArray, locale);
    // Kept as a copy: the string setlocale returns may be overwritten by the next call to
    // setlocale, which follows at once.
    const QByteArray before = std::setlocale(LC_ALL, nullptr);
    // A failed setlocale returns null and leaves the locale as it was, so the skip may return
    // before the guard below exists.
    if (!std::setlocale(LC_ALL, locale.constData()))
        QSKIP("the locale is not installed");
    // A failed QVERIFY2 returns from the middle of the loop. The guard restores the locale on that
    // way out as well, so the next row starts from the same one.
    const auto restore = qScopeGuard([&before] { std::setlocale(LC_ALL, before.constData()); });
    for (int error = 1; error < 134; ++error) {
        const QString reason = kodrevina::systemReason(error);
        // Asked for after the locale was switched, so this is the text in the row's language, the
        // one that must not show up in the reason.
        const QString system = QString::fromLocal8Bit(std::strerror(error));
        const QString row = QStringLiteral("%1: %2").arg(error).arg(reason);
        QVERIFY2(!reason.isEmpty() && !reason.contains(system), qPrintable(row));
        // Printable ASCII is 0x20 to 0x7e. A Cyrillic letter or a control character in the reason
        // fails here, whichever locale is set.
        for (const QChar ch : reason)
            QVERIFY2(ch.unicode() >= 0x20 && ch.unicode() < 0x7f, qPrintable(row));
    }
    // An error shown by number and symbolic name. The 71 is EPROTO's value on Linux; other systems
    // number it differently.
    QCOMPARE(kodrevina::systemReason(EPROTO), QStringLiteral("sistemska greska 71 (EPROTO)"));
    // A number with no symbolic name to add: the text ends after the number.
    QCOMPARE(kodrevina::systemReason(4095), QStringLiteral("sistemska greska 4095"));
}

QTEST_GUILESS_MAIN(TestMessages)
#include "test_messages.moc"
