/*
 * Writes the bytes to a file, opens it as a dictionary and returns a description of the first
 * thing found wrong, or an empty string. A WordSourceError is an accepted outcome, after which its
 * texts are checked; another standard exception counts as a broken rule. All calls in a process
 * share one path, so they must not overlap. Failing to make the folder or write the bytes aborts,
 * so that it is not taken for a result of the input.
 */
#include "dictionary_input.h"

#include "dictionary.h"
#include "messages.h"
#include "slots.h"

#include <QString>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace testing {

namespace {

// The file the bytes are written to, in a folder of the process's own, made once and
// removed as the process ends.
struct InputFolder {
    // mkdtemp replaces the six X's in place, so after the constructor this holds the real folder's
    // name.
    std::string folder = (std::filesystem::temp_directory_path() / "kodrevina-dictionary-input-XXXXXX").native();
    InputFolder()
    {
        if (!::mkdtemp(folder.data()))
            std::abort();
    }
    ~InputFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

const std::string &inputPath()
{
    static const InputFolder folder;
    // Built after folder, whose constructor has by then filled in the name.
    static const std::string path = folder.folder + "/input.mdb";
    return path;
}

// What SQLite may leave beside a file in WAL mode it has read.
void removeSideFiles(const std::string &path)
{
    std::error_code ignored;
    for (const char *side : {"-wal", "-shm", "-journal"})
        std::filesystem::remove(path + side, ignored);
}

bool isLetters(std::string_view word)
{
    for (const char ch : word) {
        if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')))
            return false;
    }
    return true;
}

std::string checkWords(kodrevina::Dictionary &dictionary)
{
    for (int n = kodrevina::Dictionary::firstDrawLength; n <= kodrevina::Dictionary::lastDrawLength; ++n) {
        const int count = dictionary.count(n);
        if (count <= 0)
            return "a dictionary read with no word to draw of length " + std::to_string(n);
        // The first, middle and last word stand for the table: with 5 words, 0, 2 and 4; with a
        // single word, 0 three times.
        for (const int k : {0, count / 2, count - 1}) {
            const std::string word = dictionary.wordAt(n, k);
            if (word.size() != static_cast<std::size_t>(n) || !isLetters(word))
                return "the word to draw \"" + word + "\" in table " + std::to_string(n);
            // A word may be stored in small letters, so it is made capitals before being looked up
            // as an answer.
            if (!dictionary.contains(kodrevina::upperCased(word)))
                return "the word to draw \"" + word + "\" is not an answer";
        }
        // Indexes start at 0, so count is one past the last and must throw DictionaryError.
        // Returning normally is the broken rule; the empty catch is the expected way through.
        try {
            dictionary.wordAt(n, count);
            return "a word past the last of table " + std::to_string(n);
        } catch (const kodrevina::DictionaryError &) {
        }
    }
    std::string broken;
    // Each call hands over words of one length run together, so 36 bytes at length 12 are 3 words.
    // The zero test comes first because the remainder would divide by it.
    dictionary.visitWords([&broken](std::string_view rows, std::size_t length) {
        if (length == 0 || rows.size() % length != 0)
            broken = "rows of length " + std::to_string(length) + " cut in " + std::to_string(rows.size()) + " bytes";
    });
    if (dictionary.contains("") || dictionary.contains(std::string(13, 'A')))
        broken = "an answer of no length or of 13 letters";
    return broken;
}

} // namespace

std::string readDictionaryBytes(const std::uint8_t *data, std::size_t size)
{
    const std::string &path = inputPath();
    // A write-ahead log left from the previous input could otherwise be read as part of this one.
    removeSideFiles(path);
    {
        // The block closes the stream, which flushes the bytes before the dictionary opens the
        // file.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
        if (!out)
            std::abort();
    }
    std::string broken;
    try {
        // Held inside the try, so the dictionary is destroyed before the side files are removed
        // below.
        const auto dictionary = kodrevina::Dictionary::open(path);
        dictionary->waitOpened();
        broken = checkWords(*dictionary);
    } catch (const kodrevina::WordSourceError &error) {
        // Everything of the file's in the player's message and the log line is escaped.
        for (const QString &text : {kodrevina::dictionaryMessage(error), kodrevina::dictionaryDetail(error)}) {
            // Escaping a text again changes it only if something in it still needed escaping.
            if (kodrevina::escaped(text) != text)
                broken = "a text of the file's unescaped: " + text.toStdString();
        }
        if (kodrevina::dictionaryMessage(error).isEmpty())
            broken = "a refusal with no message";
    } catch (const std::exception &error) {
        broken = std::string("the reading threw ") + error.what();
    }
    removeSideFiles(path);
    return broken;
}

} // namespace testing
