/*
 * Puts a dictionary failure into Serbian for the player. dictionaryMessage picks the sentence: an
 * error that is ready keeps its own text, the two not-found reasons are worded there, and the rest
 * wrap the ending that dictionaryReason supplies. Paths and the error's other name pass through
 * shown, and so through escaped, before they enter a sentence. The functions keep no state, so
 * they can be called in any order.
 */
#include "messages.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>

namespace kodrevina {

namespace {

// Paths travel as raw bytes, so they are decoded as file names first and escaped second. The
// result is for reading only: escaped leaves a backslash as it is, so the original name can't be
// recovered from it to open the file.
QString shown(const std::string &path) { return escaped(QFile::decodeName(QByteArray::fromStdString(path))); }

} // namespace

QString dictionaryReason(WordSourceError::Reason reason, int table, const QString &other)
{
    using Reason = WordSourceError::Reason;
    switch (reason) {
    // These have no ending here and give the empty string at the bottom. dictionaryMessage handles
    // notFound and notFoundAnywhere before it would call this.
    case Reason::described:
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
    case Reason::notDictionary: return QStringLiteral("datoteka nije recnik.");
    case Reason::truncated: return QStringLiteral("datoteka je skracena i ostecena.");
    case Reason::noTable: return QStringLiteral("nema tabele %1.").arg(table);
    case Reason::notRealTable:
        return QStringLiteral("tabela %1 je pogled (VIEW), a igra cita samo obicne tabele.").arg(table);
    case Reason::virtualTable:
        return QStringLiteral("tabela %1 je virtuelna tabela, a igra cita samo obicne tabele.").arg(table);
    case Reason::noReciColumn: return QStringLiteral("tabela %1 nema kolonu Reci.").arg(table);
    case Reason::noWord: return QStringLiteral("tabela %1 nema nijednu rec.").arg(table);
    case Reason::drawColumnNotInteger: return QStringLiteral("kolona Izvlaci u tabeli %1 nije celobrojna.").arg(table);
    case Reason::tableUnreadable: return QStringLiteral("tabela %1 ne moze da se procita.").arg(table);
    // The two arguments change roles here: other is the word and table its length, so the order is
    // the reverse of the parameters'.
    case Reason::noSuchWord: return QStringLiteral("nema reci %1 duzine %2.").arg(other).arg(table);
    }
    return {};
}

QString escaped(const QString &text)
{
    // Walks code points, not UTF-16 units, so a character stored as a surrogate pair is judged
    // once and gives one escape. Line feed and tab count as controls too, so text of several lines
    // comes out as one.
    QString result;
    for (const char32_t c : QStringView(text).toUcs4()) {
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            if (c < 0x100)
                result += QStringLiteral("\\x%1").arg(static_cast<uint>(c), 2, 16, QLatin1Char('0'));
            else if (c < 0x10000)
                result += QStringLiteral("\\u%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0'));
            else
                result += QStringLiteral("\\U%1").arg(static_cast<uint>(c), 8, 16, QLatin1Char('0'));
            break;
        default:
            result += QString::fromUcs4(&c, 1);
            break;
        }
    }
    return result;
}

QString dictionaryMessage(const WordSourceError &error)
{
    using Reason = WordSourceError::Reason;
    // The text is complete already, so it is neither wrapped nor escaped here.
    if (error.ready())
        return QString::fromStdString(error.what());
    switch (error.reason()) {
    case Reason::notFound:
        return QStringLiteral("Recnik \"%1\" nije pronadjen.").arg(shown(error.path()));
    case Reason::notFoundAnywhere: {
        // A list of thousands of places would make a message nobody reads: the first few,
        // and how many more.
        constexpr std::size_t shownPlaces = 10;
        const std::vector<std::string> &all = error.places();
        QStringList places;
        for (std::size_t i = 0; i < all.size() && i < shownPlaces; ++i)
            places << QStringLiteral("  ") + shown(all[i]);
        // With 13 places, ten are listed and the last line counts 3 more, "3 mesta"; with 11 it
        // reads "1 mesto"; with exactly ten there is no such line.
        if (all.size() > shownPlaces) {
            const std::size_t more = all.size() - shownPlaces;
            places << QStringLiteral("  ... i jos %1.").arg(counted(static_cast<qint64>(more), "mesto", "mesta", "mesta"));
        }
        // Both values go in with one arg call, so a "%2" inside a path is not taken for the second
        // placeholder.
        return QStringLiteral("Recnik %1 nije pronadjen. Trazen je na ovim mestima:\n%2")
            .arg(shown(error.path()), places.join(QLatin1Char('\n')));
    }
    default:
        break;
    }
    const QString reason = dictionaryReason(error.reason(), error.table(), shown(error.other()));
    // Without a path the sentence leaves the name out, rather than showing empty quotes.
    if (error.path().empty())
        return QStringLiteral("Recnik ne moze da se koristi: %1").arg(reason);
    return QStringLiteral("Recnik \"%1\" ne moze da se koristi: %2").arg(shown(error.path()), reason);
}

QString counted(qint64 count, const char *one, const char *few, const char *many)
{
    // Both remainders are needed: 104 ends in 4 and takes few, but 113 ends in 3 and still takes
    // many because of its 13. Zero takes many, and so does a negative count, whose remainders are
    // never positive.
    const qint64 last = count % 10;
    const qint64 lastTwo = count % 100;
    const char *noun = many;
    if (last == 1 && lastTwo != 11)
        noun = one;
    else if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        noun = few;
    // The noun is read as Latin-1, so a form with letters outside it, such as a UTF-8 "č", would
    // come out garbled.
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(noun);
}

} // namespace kodrevina
