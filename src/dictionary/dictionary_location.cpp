#include "dictionary_location.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>

#include <filesystem>
#include <system_error>
#include <utility>

#include <sys/stat.h>

namespace kodrevina {

namespace {

// The path with "." and ".." taken out and separators single, byte for byte.
QByteArray cleaned(const QByteArray &path)
{
    return QByteArray::fromStdString(std::filesystem::path(path.toStdString()).lexically_normal().native());
}

bool exists(const QByteArray &path)
{
    struct stat info {};
    return ::stat(path.constData(), &info) == 0;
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

QByteArrayList dictionaryCandidates(const QByteArray &programFolder)
{
    const QByteArray name = QByteArray("kodrevina/") + dictionaryFileName;
    QByteArrayList candidates;
    // The generic data folders, not the application's: those would depend on the
    // organization's name as well.
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        candidates << cleaned(QFile::encodeName(data) + '/' + name);
    const QByteArray folder = programFolder.endsWith('/') ? programFolder : programFolder + '/';
    candidates << cleaned(folder + dictionaryFileName) << cleaned(folder + "../share/" + name);
    // An installed program's ../share is often one of the system's data folders.
    QByteArrayList places;
    for (const QByteArray &candidate : std::as_const(candidates)) {
        if (!places.contains(candidate))
            places << candidate;
    }
    return places;
}

QByteArray findDictionary(const QByteArray &programFolder, const QString &chosenFile)
{
    if (!chosenFile.isEmpty()) {
        const QByteArray chosen = QFile::encodeName(chosenFile);
        if (!exists(chosen)) {
            std::error_code error;
            const std::filesystem::path absolute = std::filesystem::absolute(chosen.toStdString(), error);
            const QByteArray shown = error ? chosen : cleaned(QByteArray::fromStdString(absolute.native()));
            throw WordSourceError(WordSourceError::Reason::notFound, shown.toStdString());
        }
        return chosen;
    }
    const QByteArrayList candidates = dictionaryCandidates(programFolder);
    for (const QByteArray &candidate : candidates) {
        if (exists(candidate))
            return candidate;
    }
    std::vector<std::string> places;
    for (const QByteArray &candidate : candidates)
        places.push_back(candidate.toStdString());
    throw WordSourceError(WordSourceError::Reason::notFoundAnywhere, dictionaryFileName).withPlaces(std::move(places));
}

std::unique_ptr<Dictionary> openDictionary(const QByteArray &programFolder, const QString &chosenFile)
{
    std::unique_ptr<Dictionary> dictionary = Dictionary::open(findDictionary(programFolder, chosenFile).toStdString());
    dictionary->waitOpened();
    return dictionary;
}

std::unique_ptr<Dictionary> openDictionary(const QString &programFolder, const QString &chosenFile)
{
    return openDictionary(QFile::encodeName(programFolder), chosenFile);
}

} // namespace kodrevina
