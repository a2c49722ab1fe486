// The shipped dictionary holds the words a player knows: common words in their base forms
// (tables in base_words.txt), not their inflected forms (inflected_words.txt) nor names and
// forms that are no words (refused_words.txt), and the ekavian spelling of a word, not the
// ijekavian one beside it. The lists the game shows and explains from agree with the answers,
// and show nothing unfit.

#include "open_for_test.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <memory>

namespace {

// The one place this test asks the dictionary, as the game does: in capitals.
bool accepted(kodrevina::Dictionary &dictionary, const QString &word)
{
    return dictionary.contains(word.toUpper().toStdString());
}

// The lines of a text file without its # comments and blank lines.
QStringList lines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", qPrintable(path));
    QStringList result;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.isEmpty() && !line.startsWith(u'#'))
            result << line;
    }
    return result;
}

// A word as the game plays it: c for č and ć, s for š, z for ž, dj for đ.
QString folded(const QString &word)
{
    QString result = word;
    result.replace(u'č', u'c').replace(u'ć', u'c').replace(u'š', u's').replace(u'ž', u'z');
    return result.replace(QStringLiteral("đ"), QStringLiteral("dj"));
}

QSet<QString> setOf(const QStringList &words) { return QSet<QString>(words.cbegin(), words.cend()); }

QString dataFile(const char *name) { return QStringLiteral(KODREVINA_DATA_DIR "/") + QLatin1String(name); }

// One row per line of a table file: its first field names the kind, the rest are words.
void addKinds(const QString &path)
{
    QTest::addColumn<QStringList>("words");
    for (const QString &line : lines(path)) {
        QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        const QString kind = words.takeFirst();
        QTest::newRow(qPrintable(kind)) << words;
    }
}

} // namespace

class TestWordList : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QString problem;
        dictionary_ = testing::openFile(QStringLiteral(KODREVINA_DICTIONARY_PATH), &problem);
        QVERIFY2(dictionary_, qPrintable(problem));
    }

    void acceptsBaseForms_data() { addKinds(QStringLiteral(KODREVINA_TESTS_DIR "/base_words.txt")); }
    void acceptsBaseForms();
    void refusesInflectedForms_data() { addKinds(QStringLiteral(KODREVINA_TESTS_DIR "/inflected_words.txt")); }
    void refusesInflectedForms() { refusesAll(); }
    void refusesOtherWords_data() { addKinds(QStringLiteral(KODREVINA_TESTS_DIR "/refused_words.txt")); }
    void refusesOtherWords() { refusesAll(); }
    void ekavianOnly_data();
    void ekavianOnly();
    void noIjekavianBesideItsTwin();
    void shownWordsAreAnswers();
    void formsAreRefusedWords();
    void unfitNeverShown_data();
    void unfitNeverShown();

private:
    void refusesAll();

    std::unique_ptr<kodrevina::Dictionary> dictionary_;
};

void TestWordList::acceptsBaseForms()
{
    QFETCH(QStringList, words);
    QStringList refused;
    for (const QString &word : words) {
        if (!accepted(*dictionary_, word))
            refused << word;
    }
    // Nearly all: a list made by rule from a spelling dictionary may miss the odd word.
    QVERIFY2(refused.size() * 50 <= words.size(),
             qPrintable(QStringLiteral("%1 of %2 refused: %3").arg(refused.size()).arg(words.size()).arg(refused.join(u' '))));
}

// None of the row's words is accepted.
void TestWordList::refusesAll()
{
    QFETCH(QStringList, words);
    QStringList found;
    for (const QString &word : words) {
        if (accepted(*dictionary_, word))
            found << word;
    }
    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("accepted: ") + found.join(u' ')));
}

void TestWordList::ekavianOnly_data()
{
    QTest::addColumn<QString>("ijekavian");
    QTest::addColumn<QString>("ekavian");
    // Long yat (ije), short yat (je), after l and n, in verbs, more than once.
    const char *const pairs[][2] = {
        {"dijete", "dete"}, {"mlijeko", "mleko"}, {"rijeka", "reka"}, {"snijeg", "sneg"}, {"vrijeme", "vreme"},
        {"cvijet", "cvet"}, {"svijet", "svet"}, {"tijelo", "telo"}, {"lijep", "lep"}, {"cijena", "cena"},
        {"zvijezda", "zvezda"}, {"uvijek", "uvek"}, {"poslije", "posle"}, {"prije", "pre"},
        {"bezbijednost", "bezbednost"}, {"djevojka", "devojka"}, {"mjesto", "mesto"}, {"pjesma", "pesma"},
        {"sjever", "sever"}, {"vjera", "vera"}, {"djeca", "deca"}, {"mjesec", "mesec"}, {"nedjelja", "nedelja"},
        {"vjetar", "vetar"}, {"gdje", "gde"}, {"rjecnik", "recnik"}, {"ljeto", "leto"}, {"hljeb", "hleb"},
        {"vidjeti", "videti"}, {"razumjeti", "razumeti"}, {"htjeti", "hteti"}, {"voljeti", "voleti"},
        {"zivjeti", "ziveti"}, {"lijepo", "lepo"}, {"cjelovit", "celovit"}, {"bijeljeti", "beleti"},
    };
    for (const auto &pair : pairs)
        QTest::newRow(pair[0]) << QString::fromLatin1(pair[0]) << QString::fromLatin1(pair[1]);
}

void TestWordList::ekavianOnly()
{
    QFETCH(QString, ijekavian);
    QFETCH(QString, ekavian);
    QVERIFY(accepted(*dictionary_, ekavian));
    QVERIFY(!accepted(*dictionary_, ijekavian));
}

// Over the whole list: no word with the long yat's ije after a consonant stands beside the
// spelling with e for some of those. (Short yat's je is not checked here: once folded, dje
// is as often ekavian's đe, rađen beside raden.)
void TestWordList::noIjekavianBesideItsTwin()
{
    const QStringList words = lines(QStringLiteral(KODREVINA_WORDLIST_PATH));
    const QSet<QString> all(words.cbegin(), words.cend());
    // Spelt alike only once folded: the twin is another word (košer, našte, fešta, četka,
    // bačevački, of Bačevci, beside bacijevački, of Bacijevce).
    const QSet<QString> foldedAlike = {"kosijer", "nastije", "fijesta", "cijetka", "bacijevacki"};
    static const QRegularExpression yat(QStringLiteral("(?<=[b-df-hj-np-tv-z])ije"));
    QStringList left;
    for (const QString &word : words) {
        if (foldedAlike.contains(word))
            continue;
        // Every spelling with some of the word's ije read as e.
        // A final ije is a comparative's (losije, svezije beside lose, sveze), not yat's.
        QList<qsizetype> at;
        for (auto it = yat.globalMatch(word); it.hasNext();) {
            const qsizetype start = it.next().capturedStart();
            if (start + 3 < word.size())
                at << start;
        }
        for (quint32 choice = 1; choice < (1u << at.size()); ++choice) {
            QString twin = word;
            for (qsizetype k = at.size() - 1; k >= 0; --k) {
                if (choice & (1u << k))
                    twin.replace(at[k], 3, u'e');
            }
            if (all.contains(twin)) {
                left << word + u'/' + twin;
                break;
            }
        }
    }
    QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("%1 left, as: ").arg(left.size()) + left.mid(0, 20).join(u' ')));
}

// Every word that may be shown is an answer, spelt once; every drawable word may be shown.
void TestWordList::shownWordsAreAnswers()
{
    const QSet<QString> answers = setOf(lines(QStringLiteral(KODREVINA_WORDLIST_PATH)));
    QSet<QString> shown;
    QStringList wrong;
    for (const QString &spelling : lines(dataFile("shown.txt"))) {
        const QString word = folded(spelling);
        if (!answers.contains(word) || shown.contains(word))
            wrong << spelling;
        shown.insert(word);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("no answer, or twice: ") + wrong.mid(0, 20).join(u' ')));
    QStringList hidden;
    for (const QString &word : lines(dataFile("drawable.txt"))) {
        if (!shown.contains(word))
            hidden << word;
    }
    QVERIFY2(hidden.isEmpty(), qPrintable(QStringLiteral("drawn, never shown: ") + hidden.mid(0, 20).join(u' ')));
}

// Every form is a refused word of 2 to 12 letters, once, given with an answer or as a name.
void TestWordList::formsAreRefusedWords()
{
    const QSet<QString> answers = setOf(lines(QStringLiteral(KODREVINA_WORDLIST_PATH)));
    static const QRegularExpression gameWord(QStringLiteral("^[a-z]{2,12}$"));
    QSet<QString> forms;
    QStringList wrong;
    for (const QString &line : lines(dataFile("forms.txt"))) {
        const QStringList fields = line.split(u'\t');
        const QString form = folded(fields.value(0));
        const bool baseRight = fields.size() == 2 && (fields[1] == u'-' || answers.contains(folded(fields[1])));
        if (!baseRight || !gameWord.match(form).hasMatch() || answers.contains(form) || forms.contains(form))
            wrong << line;
        forms.insert(form);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 wrong, as: ").arg(wrong.size()) + wrong.mid(0, 10).join(u' ')));
}

void TestWordList::unfitNeverShown_data()
{
    QTest::addColumn<QStringList>("words");
    // Words that are answers (hunspell-sr lists them) but never drawn, listed or explained.
    QTest::newRow("vulgar") << QStringList{"jebati", "sjebavanje", "jebavanje", "pizda", "kurva", "govno", "sranje",
                                           "pornografski", "pornografija"};
    QTest::newRow("slur") << QStringList{"peder", "ciganski", "siptarski", "retard"};
}

void TestWordList::unfitNeverShown()
{
    QFETCH(QStringList, words);
    const QSet<QString> answers = setOf(lines(QStringLiteral(KODREVINA_WORDLIST_PATH)));
    QSet<QString> shown;
    for (const QString &spelling : lines(dataFile("shown.txt")))
        shown.insert(folded(spelling));
    const QSet<QString> drawable = setOf(lines(dataFile("drawable.txt")));
    QSet<QString> bases;
    for (const QString &line : lines(dataFile("forms.txt")))
        bases.insert(folded(line.section(u'\t', 1)));
    for (const QString &word : words) {
        QVERIFY2(answers.contains(word), qPrintable(word + QStringLiteral(" is no answer")));
        QVERIFY2(!shown.contains(word) && !drawable.contains(word) && !bases.contains(word), qPrintable(word));
    }
}

QTEST_GUILESS_MAIN(TestWordList)
#include "test_word_list.moc"
