#include "dictionary_location.h"

#include <QCoreApplication>
#include <QFile>
#include <QByteArrayList>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kodrevina {

namespace {

constexpr char dictionaryFileName[] = "kodrevina.mdb";

// The path with separators single and "." folders taken out, byte for byte: what names the
// same file whatever the links on the way. ".." stays: after a symbolic link to a folder
// it leads to that folder's parent, not back where the link is.
QByteArray cleaned(const QByteArray &path)
{
    const QByteArrayList parts = path.split('/');
    QByteArrayList kept;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // A last "." stays: it asks for a folder.
        if (!parts[i].isEmpty() && (parts[i] != "." || i + 1 == parts.size()))
            kept << parts[i];
    }
    QByteArray result = (path.startsWith('/') ? QByteArray("/") : QByteArray()) + kept.join('/');
    if (path.endsWith('/') && !result.endsWith('/'))
        result += '/';
    return result;
}

// The folder above the folder, lexically: right for a path with no symbolic link in it,
// as the kernel's name of the running program is.
QByteArray parentOf(QByteArray folder)
{
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    const qsizetype slash = folder.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : folder.left(slash);
}

enum class Found {
    nothing,   // no such file
    something, // a file, a folder, anything
    loop,      // a loop of symbolic links, or too long a chain of them
    unseen,    // whatever else keeps it from being looked at (a folder that may not be searched, a name too long)
};

// What stands at the path, following symbolic links.
Found look(const QByteArray &path)
{
    struct stat info {};
    if (::stat(path.constData(), &info) == 0)
        return Found::something;
    if (errno == ELOOP)
        return Found::loop;
    return errno == ENOENT || errno == ENOTDIR ? Found::nothing : Found::unseen;
}

QByteArray shownPath(const QByteArray &path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path.toStdString(), error);
    return error ? path : cleaned(QByteArray::fromStdString(absolute.native()));
}

[[noreturn]] void throwLoop(const QByteArray &path)
{
    throw DictionaryError(DictionaryError::Reason::linkLoop, shownPath(path).toStdString()).withSystemError(ELOOP);
}

QByteArray findChosen(const QByteArray &chosen)
{
    switch (look(chosen)) {
    case Found::loop:
        throwLoop(chosen);
    case Found::nothing:
        throw DictionaryError(DictionaryError::Reason::notFound, shownPath(chosen).toStdString());
    case Found::unseen: // opening it tells why, with its own reason
    case Found::something:
        break;
    }
    return chosen;
}

// The XDG base directory rules: $XDG_DATA_HOME, by default ~/.local/share, and the entries
// of $XDG_DATA_DIRS, by default /usr/local/share and /usr/share, relative ones passed over.
// The environment is taken as bytes (qgetenv): a folder's name need not be valid UTF-8.
QByteArray userDataFolder()
{
    if (const QByteArray data = qgetenv("XDG_DATA_HOME"); data.startsWith('/'))
        return data;
    QByteArray home = qgetenv("HOME");
    if (!home.startsWith('/')) {
        const struct passwd *user = ::getpwuid(::getuid());
        home = user && user->pw_dir ? QByteArray(user->pw_dir) : QByteArray();
        if (!home.startsWith('/'))
            return {};
    }
    return home + "/.local/share";
}

QByteArrayList systemDataFolders()
{
    QByteArrayList folders;
    for (const QByteArray &entry : qgetenv("XDG_DATA_DIRS").split(':')) {
        if (entry.startsWith('/'))
            folders << entry;
    }
    if (folders.isEmpty())
        folders = {"/usr/local/share", "/usr/share"};
    return folders;
}

// Where the program looks for its dictionary, in order, each place once (a folder may be
// named twice: $XDG_DATA_HOME among $XDG_DATA_DIRS, say).
QByteArrayList dictionaryCandidates(const QByteArray &programFolder)
{
    const QByteArray name = QByteArray("kodrevina/") + dictionaryFileName;
    const QByteArray folder = programFolder.endsWith('/') ? programFolder : programFolder + '/';
    QByteArrayList places;
    const auto add = [&places](const QByteArray &path) {
        if (const QByteArray place = cleaned(path); !places.contains(place))
            places << place;
    };
    add(folder + dictionaryFileName);
    // The generic data folders, not the application's: those would depend on the
    // organization's name as well.
    if (const QByteArray home = userDataFolder(); !home.isEmpty())
        add(home + '/' + name);
    for (const QByteArray &data : systemDataFolders())
        add(data + '/' + name);
    // The copy installed with the program under the prefix (beside bin/ or games/), apart
    // from the data folders, so that installing never replaces a file the player put there.
    add(parentOf(programFolder) + "/share/kodrevina/dictionary/kodrevina.mdb");
    return places;
}

} // namespace

QByteArray programFolder()
{
    // The kernel's link to the executable holds its path as the bytes it was started by;
    // QCoreApplication::applicationDirPath() turns them into text first.
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && executable.has_parent_path())
        return QByteArray::fromStdString(executable.parent_path().native());
    return QFile::encodeName(QCoreApplication::applicationDirPath());
}

QByteArray findDictionary(const QByteArray &programFolder, const QByteArray &chosen)
{
    if (!chosen.isEmpty())
        return findChosen(chosen);
    const QByteArrayList candidates = dictionaryCandidates(programFolder);
    for (const QByteArray &candidate : candidates) {
        switch (look(candidate)) {
        case Found::nothing:
        case Found::unseen:
            continue;
        case Found::loop:
            throwLoop(candidate);
        case Found::something:
            return candidate;
        }
    }
    std::vector<std::string> places;
    for (const QByteArray &candidate : candidates)
        places.push_back(candidate.toStdString());
    throw DictionaryError(DictionaryError::Reason::notFoundAnywhere, dictionaryFileName).withPlaces(std::move(places));
}

std::unique_ptr<Dictionary> openDictionary(const QByteArray &programFolder, const QByteArray &chosenFile)
{
    std::unique_ptr<Dictionary> dictionary = Dictionary::open(findDictionary(programFolder, chosenFile).toStdString());
    dictionary->waitOpened();
    return dictionary;
}

} // namespace kodrevina
