/*
 * Turns the failures of reading a dictionary, and of the builder writing one, into Serbian text
 * without diacritics. A whole message names the path and takes its reason from a second function;
 * where a reason rests on an errno value or an SQLite code, why() picks which of the two is
 * worded. The dictionary's paths and SQLite's own words pass through escaped() on the way, so that
 * an odd character in them cannot upset the message. Nothing is kept between calls, so the
 * functions need no order.
 */
#include "messages.h"

#include "schema.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstring>

namespace kodrevina {

namespace {

// The path is bytes in the file system's encoding, so it is decoded the way Qt decodes file names,
// not as plain UTF-8. Escaping comes after decoding because it judges whole characters: a line
// feed in a file name comes out as \x0a and cannot start a new line in the message.
QString shown(const std::string &path) { return escaped(QFile::decodeName(QByteArray::fromStdString(path))); }

// Why a file failed: the system's reason when there is one, else what SQLite said.
QString why(int systemError, int sqliteCode, const std::string &detail)
{
    // A system error wins outright: when it is set, the SQLite code and the detail are both
    // dropped.
    if (systemError != 0)
        return systemReason(systemError);
    // With a code the detail is not lost, since sqliteReason() puts it in brackets after the
    // Serbian words.
    if (sqliteCode != 0)
        return sqliteReason(sqliteCode, detail);
    // A detail without a code is labelled as SQLite's own text. With neither code nor detail the
    // result is an empty string, which is how dictionaryDetail() comes to return nothing for a
    // failure that has no deeper cause.
    return detail.empty() ? QString() : QStringLiteral("SQLite: %1").arg(escaped(QString::fromStdString(detail)));
}

// A target whose path, with the temporary file's name beside it, SQLite does not take.
QString builderPathTooLong()
{
    // "Do njega" points back to the target's path, which writeMessage() puts in front: the whole
    // reads "<path> ne moze da se upise: putanja do njega...".
    return QStringLiteral("putanja do njega je preduga za SQLite; izaberite kraci folder ili ime");
}

// The builder and an old file's SQLite journal or WAL beside its target.
QString sideFileReason(const WriteError &error)
{
    // For these two reasons error.word holds the name of the side file, not a word as it does for
    // drawWordMissing.
    const QString side = escaped(error.word);
    // The two reasons need different advice: a side file in use goes away by closing the program
    // that holds it, while an unsettled one has to be moved by hand. Both texts say that --force
    // does not help here.
    if (error.reason == WriteError::Reason::sideFileInUse)
        return QStringLiteral("pored njega je %1, dnevnik izmena programa koji sada drzi tu datoteku otvorenu, a nova "
                              "datoteka bi ga nasledila i izgubila reci: zatvorite taj program pa pokrenite ponovo "
                              "(--force tu ne pomaze)")
            .arg(side);
    // With neither a system error nor a detail, the cause is worded as a journal whose own file is
    // gone. Only those two fields are tested, so whoever reports another cause must fill one of
    // them for why() to be asked.
    const QString cause = error.systemError == 0 && error.detail.empty() ? QStringLiteral("nema datoteke kojoj pripada")
                                                                         : why(error.systemError, error.sqliteCode, error.detail);
    // Both places marked %1 take the side file's name. The two values go in with one arg() call,
    // which fills all the marks in a single pass; with two chained calls a file name holding "%2"
    // would itself be filled with the cause.
    return QStringLiteral("pored njega je %1, dnevnik izmena koji ne moze da se primeni na tu datoteku (%2), a nova "
                          "datoteka bi ga nasledila: ako ga nijedan program ne koristi, premestite %1 na drugo mesto pa "
                          "pokrenite ponovo (--force tu ne pomaze)")
        .arg(side, cause);
}

} // namespace

// Gives the part of the sentence after the colon, without the dictionary's path. The table number
// is also the length of the words in it, so noSuchWord prints it as a length. What other holds
// depends on the reason, a file name or a word, and it goes in as it is: the caller must have
// escaped it already, as dictionaryMessage() does.
QString dictionaryReason(DictionaryError::Reason reason, int table, const QString &other)
{
    using Reason = DictionaryError::Reason;
    // The switch has no default, so a compiler that warns of unhandled enumerators can point out a
    // newly added reason. Until it is given a text here, such a reason would come out empty.
    switch (reason) {
    // These two return an empty text: their sentences are built around the path and the places
    // searched, which this function is not given, so dictionaryMessage() words them whole before
    // it would ask here.
    case Reason::notFound:
    case Reason::notFoundAnywhere:
        break;
    case Reason::vanished: return QStringLiteral("datoteka ne postoji.");
    case Reason::unreadable: return QStringLiteral("datoteka ne moze da se cita.");
    case Reason::linkLoop: return QStringLiteral("to je petlja simbolickih veza (ili ih je previse u nizu).");
    case Reason::pathTooLong: return QStringLiteral("putanja do datoteke je preduga.");
    case Reason::folder: return QStringLiteral("to je folder, a ne datoteka.");
    case Reason::notRegular: return QStringLiteral("to nije obicna datoteka.");
    case Reason::busy: return QStringLiteral("datoteku upravo menja drugi program. Pokusajte ponovo kad on zavrsi.");
    case Reason::leftHalfChanged:
        return QStringLiteral("drugi program je prekinut usred izmene i ostavio je datoteku %1. Datoteku prvo treba "
                              "oporaviti: otvorite je jednom u programu sqlite3, u folderu u koji moze da se pise.")
            .arg(other);
    case Reason::notDatabase: return QStringLiteral("datoteka nije recnik (nije ni SQLite baza).");
    case Reason::notDictionary: return QStringLiteral("datoteka nije recnik.");
    case Reason::truncated: return QStringLiteral("datoteka je skracena i ostecena.");
    // A table number of zero or less means that the damage is not tied to one table.
    case Reason::damaged:
        return table > 0 ? QStringLiteral("datoteka je ostecena: tabela %1 ne moze da se procita.").arg(table)
                         : QStringLiteral("datoteka je ostecena.");
    case Reason::noTable: return QStringLiteral("nema tabele %1.").arg(table);
    case Reason::notRealTable:
        return QStringLiteral("tabela %1 je pogled (VIEW), a igra cita samo obicne tabele.").arg(table);
    case Reason::virtualTable:
        return QStringLiteral("tabela %1 je virtuelna tabela, a igra cita samo obicne tabele.").arg(table);
    case Reason::noReciColumn: return QStringLiteral("tabela %1 nema kolonu Reci.").arg(table);
    case Reason::noWord: return QStringLiteral("tabela %1 nema nijednu rec.").arg(table);
    case Reason::noDrawableWord:
        return QStringLiteral("tabela %1 ima reci, ali kolona Izvlaci nijednu ne oznacava za izvlacenje.").arg(table);
    case Reason::drawColumnNotInteger: return QStringLiteral("kolona Izvlaci u tabeli %1 nije celobrojna.").arg(table);
    case Reason::drawValueNotInteger:
        // An empty other means the offending row has no word to quote, so the text speaks of a row
        // instead. In the second form the number is put in before the word: chained arg() calls
        // search the result again, and a number can bring in no new % mark, while a word could.
        return other.isEmpty()
                   ? QStringLiteral("u tabeli %1 jedan red bez reci u koloni Izvlaci nema ceo broj (nego NULL, razlomak, "
                                    "tekst ili blob).")
                         .arg(table)
                   : QStringLiteral("u tabeli %1 rec \"%2\" u koloni Izvlaci nema ceo broj (nego NULL, razlomak, "
                                    "tekst ili blob).")
                         .arg(table)
                         .arg(other);
    case Reason::tableUnreadable: return QStringLiteral("tabela %1 ne moze da se procita.").arg(table);
    case Reason::noSuchWord: return QStringLiteral("nema reci %1 duzine %2.").arg(other).arg(table);
    }
    return {};
}

// Makes characters that are invisible or would disturb the layout readable as codes. A backslash
// already in the text stays as it is, so the result is for reading only and cannot be turned back.
// Escaping twice does no harm, because the codes consist of plain characters that pass unchanged.
QString escaped(const QString &text)
{
    QString result;
    // Goes by whole code points, not by UTF-16 units: a character above U+FFFF is stored as two
    // surrogates, and taken one at a time each half would fall under Other_Surrogate and be
    // escaped.
    for (const char32_t c : QStringView(text).toUcs4()) {
        switch (QChar::category(c)) {
        // Format characters are included because some of them, such as the marks for right-to-left
        // text, change the order in which the rest of the line is shown.
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            result += c < 0x100     ? QStringLiteral("\\x%1").arg(static_cast<uint>(c), 2, 16, QLatin1Char('0'))
                      : c < 0x10000 ? QStringLiteral("\\u%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0'))
                                    : QStringLiteral("\\U%1").arg(static_cast<uint>(c), 8, 16, QLatin1Char('0'));
            break;
        default:
            // Letters with diacritics and ordinary spaces come through here unchanged; a code
            // point above U+FFFF goes back in as its surrogate pair.
            result += QString::fromUcs4(&c, 1);
            break;
        }
    }
    return result;
}

// Works by the error's dynamic type, so the caller must pass the caught object by reference; a
// copy made as a plain WordSourceError would lose its reason and fall to the what() text.
QString dictionaryMessage(const WordSourceError &error)
{
    using Reason = DictionaryError::Reason;
    // Must come before the fallback below, since the what() of this error is an English text. It
    // carries no path, only a length, which stands in for the table number: length 7 gives "Recnik
    // ne moze da se koristi: tabela 7 nema nijednu rec."
    if (const auto *noWord = dynamic_cast<const NoWordError *>(&error))
        return QStringLiteral("Recnik ne moze da se koristi: %1").arg(dictionaryReason(Reason::noWord, noWord->length()));
    const auto *failure = dynamic_cast<const DictionaryError *>(&error);
    // Another kind of source error has its text for the player in what(). It is escaped too, so a
    // line break inside it is shown as \x0a.
    if (!failure)
        return escaped(QString::fromStdString(error.what()));
    switch (failure->reason()) {
    case Reason::notFound:
        return QStringLiteral("Recnik \"%1\" nije pronadjen.").arg(shown(failure->path()));
    case Reason::notFoundAnywhere: {
        // A list of thousands of places would make a message nobody reads: the first few,
        // and how many more.
        constexpr std::size_t shownPlaces = 10;
        // With 13 places the first ten are listed and the last line reads "... i jos 3 mesta.";
        // with 11 it reads "... i jos 1 mesto." Exactly ten places get no such line, as the test
        // below is strict.
        const std::vector<std::string> &all = failure->places();
        QStringList places;
        for (std::size_t i = 0; i < all.size() && i < shownPlaces; ++i)
            places << QStringLiteral("  ") + shown(all[i]);
        if (all.size() > shownPlaces) {
            const std::size_t more = all.size() - shownPlaces;
            places << QStringLiteral("  ... i jos %1.").arg(counted(static_cast<qint64>(more), "mesto", "mesta", "mesta"));
        }
        // The path and the list go in with one call, so a "%2" within the path stays as written.
        // The line breaks between the places are added after each place was escaped, which is why
        // they survive.
        return QStringLiteral("Recnik %1 nije pronadjen. Trazen je na ovim mestima:\n%2")
            .arg(shown(failure->path()), places.join(QLatin1Char('\n')));
    }
    default:
        break;
    }
    // Whether other is a file name or a word, it is decoded and escaped in the same way, which
    // meets what dictionaryReason() expects of it.
    const QString reason = dictionaryReason(failure->reason(), failure->table(), shown(failure->other()));
    return QStringLiteral("Recnik \"%1\" ne moze da se koristi: %2").arg(shown(failure->path()), reason);
}

QString dictionaryDetail(const WordSourceError &error)
{
    // Only a DictionaryError carries codes and a detail; for other kinds there is nothing to add
    // to the message, and the result is empty.
    const auto *failure = dynamic_cast<const DictionaryError *>(&error);
    if (!failure)
        return {};
    return why(failure->systemError(), failure->sqliteCode(), failure->detail());
}

QString writeReason(const WriteError &error)
{
    using Reason = WriteError::Reason;
    // As in dictionaryReason(), there is no default, but a reason without a text of its own ends
    // at why() below and is explained by its codes.
    switch (error.reason) {
    case Reason::symbolicLink: return QStringLiteral("to je simbolicka veza, a ne obicna datoteka (navedite samu datoteku)");
    case Reason::folder: return QStringLiteral("to je folder, a ne obicna datoteka");
    case Reason::fifo: return QStringLiteral("to je FIFO, a ne obicna datoteka");
    case Reason::device: return QStringLiteral("to je uredjaj, a ne obicna datoteka");
    case Reason::socket: return QStringLiteral("to je soket, a ne obicna datoteka");
    case Reason::notRegular: return QStringLiteral("to nije obicna datoteka");
    case Reason::pathTooLong: return builderPathTooLong();
    case Reason::notSqlite: return QStringLiteral("to nije SQLite baza");
    case Reason::unreadableDatabase:
        return QStringLiteral("ne moze da se cita kao SQLite baza (%1)")
            .arg(why(error.systemError, error.sqliteCode, error.detail));
    case Reason::noGameTable:
        return QStringLiteral("nema tabelu nazvanu po duzini reci od %1 do %2 s kolonom Reci")
            .arg(schema::firstLength)
            .arg(schema::lastLength);
    case Reason::drawWordMissing: return QStringLiteral("rec za izvlacenje \"%1\" nije u tabeli %2").arg(error.word).arg(error.table);
    // These four name the step that failed, which writeMessage() says in its own sentence. What is
    // left to tell is the cause, so they go on to why().
    case Reason::folderUnwritable:
    case Reason::notWritten:
    case Reason::notReplaced:
    case Reason::folderNotFlushed:
        break;
    case Reason::sideFileInUse:
    case Reason::sideFileUnsettled:
        return sideFileReason(error);
    }
    return why(error.systemError, error.sqliteCode, error.detail);
}

QString writeMessage(const WriteError &error)
{
    switch (error.reason) {
    case WriteError::Reason::sideFileInUse:
    case WriteError::Reason::sideFileUnsettled:
        return QStringLiteral("%1 nije zamenjen: %2").arg(error.path, writeReason(error));
    case WriteError::Reason::folderUnwritable:
        return QStringLiteral("u folder %1 ne moze da se pise: %2").arg(error.path, writeReason(error));
    case WriteError::Reason::notReplaced:
        return QStringLiteral("%1 ne moze da se zameni: %2").arg(error.path, writeReason(error));
    // Here the new file is already in place and only flushing its folder to disk has failed. The
    // sentence therefore does not say that writing failed, but warns that the file may vanish if
    // the power goes.
    case WriteError::Reason::folderNotFlushed:
        return QStringLiteral("%1 je na svom mestu, ali njegov folder nije mogao da se upise na disk (%2): "
                              "ako sada nestane struje, mozda ce ga nestati")
            .arg(error.path, writeReason(error));
    // The remaining reasons concern the target itself, or the words meant for it, and share one
    // sentence.
    default:
        return QStringLiteral("%1 ne moze da se upise: %2").arg(error.path, writeReason(error));
    }
}

// Expects an errno value saved at the time of the failure, as later calls may change errno itself.
// Values that share a number on a platform cannot both be cases: on Linux EWOULDBLOCK is EAGAIN
// and ENOTSUP is EOPNOTSUPP, so the cases for EAGAIN and EOPNOTSUPP serve those too.
QString systemReason(int error)
{
    switch (error) {
    case ENOENT: return QStringLiteral("nema takve datoteke ni foldera");
    case EACCES: return QStringLiteral("pristup nije dozvoljen");
    case EPERM: return QStringLiteral("radnja nije dozvoljena");
    case ENOSPC: return QStringLiteral("na disku nema vise mesta");
    case EDQUOT: return QStringLiteral("kvota na disku je potrosena");
    case EROFS: return QStringLiteral("sistem datoteka je samo za citanje");
    case EISDIR: return QStringLiteral("to je folder");
    case ENOTDIR: return QStringLiteral("deo putanje nije folder");
    case ELOOP: return QStringLiteral("previse simbolickih veza u nizu");
    case ENAMETOOLONG: return QStringLiteral("putanja je preduga");
    case EIO: return QStringLiteral("greska pri citanju ili pisanju na uredjaju");
    case EMFILE: return QStringLiteral("program je otvorio previse datoteka");
    case ENFILE: return QStringLiteral("sistem je otvorio previse datoteka");
    case ENOMEM: return QStringLiteral("nema dovoljno memorije");
    case EBUSY: return QStringLiteral("uredjaj ili datoteka su zauzeti");
    case ETXTBSY: return QStringLiteral("datoteka je program koji se izvrsava");
    case EEXIST: return QStringLiteral("datoteka vec postoji");
    case EXDEV: return QStringLiteral("datoteka ne moze da se premesti na drugi sistem datoteka");
    case EFBIG: return QStringLiteral("datoteka je prevelika");
    case EPIPE: return QStringLiteral("drugi kraj cevi je zatvoren");
    case EBADF: return QStringLiteral("datoteka nije otvorena");
    case EINVAL: return QStringLiteral("neispravan argument");
    case ENXIO: return QStringLiteral("nema takvog uredjaja");
    case ENODEV: return QStringLiteral("uredjaj to ne podrzava");
    case EAGAIN: return QStringLiteral("resurs je trenutno zauzet, pokusajte ponovo");
    case EINTR: return QStringLiteral("radnju je prekinuo signal");
    case ENOTEMPTY: return QStringLiteral("folder nije prazan");
    case EMLINK: return QStringLiteral("previse veza ka datoteci");
    case ESPIPE: return QStringLiteral("u datoteci ne moze da se skace (cev ili soket)");
    case ENOLCK: return QStringLiteral("nema slobodnih zakljucavanja datoteka");
    case ENOSYS: return QStringLiteral("sistem ne podrzava tu radnju");
    case EOPNOTSUPP: return QStringLiteral("radnja nije podrzana");
    case EOVERFLOW: return QStringLiteral("vrednost je prevelika za tip podatka");
    case ESTALE: return QStringLiteral("datoteka na mreznom disku vise ne vazi");
    case ETIMEDOUT: return QStringLiteral("vreme za odgovor je isteklo");
    case ENOTCONN: return QStringLiteral("veza nije uspostavljena");
    case ECONNREFUSED: return QStringLiteral("veza je odbijena");
    case EHOSTDOWN:
    case EHOSTUNREACH: return QStringLiteral("racunar nije dostupan");
    case ENETDOWN:
    case ENETUNREACH: return QStringLiteral("mreza nije dostupna");
    case EUCLEAN: return QStringLiteral("sistem datoteka treba popraviti");
    case ENOMEDIUM: return QStringLiteral("u uredjaju nema medija");
    case ECANCELED: return QStringLiteral("radnja je otkazana");
    case E2BIG: return QStringLiteral("spisak argumenata je predug");
    case EFAULT: return QStringLiteral("neispravna adresa");
    case ERANGE: return QStringLiteral("rezultat je van opsega");
    case EDEADLK: return QStringLiteral("zakljucavanje bi dovelo do zastoja");
    case EILSEQ: return QStringLiteral("neispravan niz bajtova");
    case ENOEXEC: return QStringLiteral("datoteka nije program koji moze da se izvrsi");
    default: break;
    }
    // Never the system's own text, which is English in the C locale and may be Cyrillic in
    // a Serbian one: its number and, where the C library knows it, its name.
    const char *name = error > 0 ? strerrorname_np(error) : nullptr;
    // Zero and negative numbers are not looked up, and a number the library does not know gives a
    // null name; both are shown by number alone. On Linux EPROTO, which has no case above, gives
    // "sistemska greska 71 (EPROTO)".
    return name ? QStringLiteral("sistemska greska %1 (%2)").arg(error).arg(QLatin1String(name))
                : QStringLiteral("sistemska greska %1").arg(error);
}

namespace {

// SQLite's result codes, as its C interface fixes them for good (sqlite3.h): the primary
// code in the low byte, an extended one adds a number above it.
enum SqliteCode : int {
    // Codes 16 and 24 have no name here, so sqliteWords() reports them by number.
    sqliteError = 1, sqliteInternal = 2, sqlitePerm = 3, sqliteAbort = 4, sqliteBusy = 5, sqliteLocked = 6,
    sqliteNomem = 7, sqliteReadonly = 8, sqliteInterrupt = 9, sqliteIoerr = 10, sqliteCorrupt = 11,
    sqliteNotfound = 12, sqliteFull = 13, sqliteCantopen = 14, sqliteProtocol = 15, sqliteSchema = 17,
    sqliteToobig = 18, sqliteConstraint = 19, sqliteMismatch = 20, sqliteMisuse = 21, sqliteNolfs = 22,
    sqliteAuth = 23, sqliteRange = 25, sqliteNotadb = 26,
    // The shift binds tighter than the bitwise or, so no brackets are needed: sqliteBusyRecovery
    // is 5 | 256 = 261, and 261 & 0xff gives back 5.
    sqliteBusyRecovery = sqliteBusy | 1 << 8, sqliteBusySnapshot = sqliteBusy | 2 << 8,
    sqliteBusyTimeout = sqliteBusy | 3 << 8,
    sqliteCantopenIsdir = sqliteCantopen | 2 << 8, sqliteCantopenFullpath = sqliteCantopen | 3 << 8,
    sqliteCantopenSymlink = sqliteCantopen | 6 << 8,
    sqliteReadonlyRecovery = sqliteReadonly | 1 << 8, sqliteReadonlyCantlock = sqliteReadonly | 2 << 8,
    sqliteReadonlyRollback = sqliteReadonly | 3 << 8, sqliteReadonlyDbmoved = sqliteReadonly | 4 << 8,
    sqliteReadonlyCantinit = sqliteReadonly | 5 << 8, sqliteReadonlyDirectory = sqliteReadonly | 6 << 8,
    sqliteIoerrShortRead = sqliteIoerr | 2 << 8, sqliteIoerrNomem = sqliteIoerr | 12 << 8,
    sqliteCorruptIndex = sqliteCorrupt | 3 << 8,
};

QString sqliteWords(int code)
{
    // The whole code is tried first, because an extended code tells more than its primary one. If
    // the low byte were taken at once, none of these finer texts could be reached.
    switch (code) {
    case sqliteBusyRecovery: return QStringLiteral("baza je zauzeta: drugi program je oporavlja");
    // A plain 5 is answered here. The case for sqliteBusy in the second switch is for busy codes
    // with an extension not listed, such as 5 | 4 << 8 = 1285.
    case sqliteBusySnapshot:
    case sqliteBusyTimeout:
    case sqliteBusy: return QStringLiteral("baza je zauzeta: drugi program je menja");
    case sqliteCantopenIsdir: return QStringLiteral("baza ne moze da se otvori: to je folder");
    case sqliteCantopenFullpath: return QStringLiteral("baza ne moze da se otvori: puna putanja do nje ne moze da se sazna");
    case sqliteCantopenSymlink: return QStringLiteral("baza ne moze da se otvori: to je simbolicka veza");
    case sqliteReadonlyRecovery: return QStringLiteral("WAL baze treba oporaviti, a u bazu ne moze da se pise");
    case sqliteReadonlyCantlock:
    case sqliteReadonlyCantinit: return QStringLiteral("deljena memorija WAL-a ne moze da se napravi");
    case sqliteReadonlyRollback: return QStringLiteral("dnevnik izmena treba vratiti u bazu, a u nju ne moze da se pise");
    case sqliteReadonlyDbmoved: return QStringLiteral("baza je premestena ili obrisana dok je bila otvorena");
    case sqliteReadonlyDirectory: return QStringLiteral("u folder baze ne moze da se pise");
    case sqliteIoerrShortRead: return QStringLiteral("datoteka baze je kraca nego sto treba");
    // By its low byte this code, 10 | 12 << 8 = 3082, is a disk error; it needs its own case so
    // that a lack of memory is not blamed on the disk.
    case sqliteIoerrNomem: return QStringLiteral("nema dovoljno memorije");
    case sqliteCorruptIndex: return QStringLiteral("indeks u bazi je ostecen");
    default: break;
    }
    // An extended code without a text above falls back to its primary one: 266 is 10 | 1 << 8, its
    // low byte is 10, and it reads as a disk read or write error.
    switch (code & 0xff) {
    case sqliteError: return QStringLiteral("greska u upitu ili u semi baze");
    case sqliteInternal: return QStringLiteral("unutrasnja greska biblioteke SQLite");
    case sqlitePerm: return QStringLiteral("pristup bazi nije dozvoljen");
    case sqliteAbort: return QStringLiteral("radnja je prekinuta");
    case sqliteBusy: return QStringLiteral("baza je zauzeta: drugi program je menja");
    case sqliteLocked: return QStringLiteral("tabela u bazi je zakljucana");
    case sqliteNomem: return QStringLiteral("nema dovoljno memorije");
    case sqliteReadonly: return QStringLiteral("u bazu ne moze da se pise");
    case sqliteInterrupt: return QStringLiteral("citanje je prekinuto");
    case sqliteIoerr: return QStringLiteral("greska pri citanju ili pisanju na disku");
    case sqliteCorrupt: return QStringLiteral("baza je ostecena");
    case sqliteNotfound: return QStringLiteral("nepoznata radnja nad datotekom baze");
    case sqliteFull: return QStringLiteral("na disku nema vise mesta");
    case sqliteCantopen: return QStringLiteral("datoteka baze ne moze da se otvori");
    case sqliteProtocol: return QStringLiteral("zakljucavanje baze nije uspelo");
    case sqliteSchema: return QStringLiteral("sema baze se promenila");
    case sqliteToobig: return QStringLiteral("tekst ili podatak je prevelik");
    case sqliteConstraint: return QStringLiteral("povredjeno je ogranicenje tabele");
    case sqliteMismatch: return QStringLiteral("podatak pogresnog tipa");
    case sqliteMisuse: return QStringLiteral("biblioteka SQLite je pogresno upotrebljena");
    case sqliteNolfs: return QStringLiteral("sistem ne podrzava tako velike datoteke");
    case sqliteAuth: return QStringLiteral("pristup nije odobren");
    case sqliteRange: return QStringLiteral("parametar van opsega");
    case sqliteNotadb: return QStringLiteral("datoteka nije SQLite baza");
    // Prints the whole code, not the low byte, so the extension is kept for whoever looks it up:
    // 284 has the unlisted low byte 28 and is shown as 284.
    default: return QStringLiteral("greska biblioteke SQLite broj %1").arg(code);
    }
}

} // namespace

QString sqliteReason(int code, const std::string &detail)
{
    const QString words = sqliteWords(code);
    // Without a detail the brackets are left out, so the reader does not get an empty "(SQLite:
    // )".
    if (detail.empty())
        return words;
    return QStringLiteral("%1 (SQLite: %2)").arg(words, escaped(QString::fromStdString(detail)));
}

// Puts the noun in the form Serbian needs after the number. The count should not be negative: its
// remainders would be negative too, match neither test, and always give the third form.
QString counted(qint64 count, const char *one, const char *few, const char *many)
{
    // The last digit chooses the form, but numbers ending in 11 to 14 are exceptions, hence the
    // last two digits. So 1 and 21 take one, 3 and 22 take few, while 0, 5, 11, 12 and 112 keep
    // many: for 112 the last digit is 2, but the last two make 12.
    const qint64 last = count % 10;
    const qint64 lastTwo = count % 100;
    const char *noun = many;
    if (last == 1 && lastTwo != 11)
        noun = one;
    else if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        noun = few;
    // The noun is read as Latin-1, so the callers' forms must be written without letters outside
    // it, as the rest of these texts are.
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(noun);
}

} // namespace kodrevina
