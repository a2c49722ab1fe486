#include "dictionary_location.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <filesystem>
#include <system_error>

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
    const QByteArray folder = programFolder.endsWith('/') ? programFolder : programFolder + '/';
    return {cleaned(folder + dictionaryFileName), cleaned(folder + "../share/kodrevina/" + dictionaryFileName)};
}

std::unique_ptr<SqlDictionary> openDictionary(const QByteArray &programFolder, const QString &chosenFile)
{
    if (!chosenFile.isEmpty())
        return SqlDictionary::open(chosenFile);
    const QByteArrayList candidates = dictionaryCandidates(programFolder);
    for (const QByteArray &candidate : candidates) {
        if (exists(candidate))
            return SqlDictionary::openEncoded(candidate);
    }
    QStringList places;
    for (const QByteArray &candidate : candidates)
        places << QStringLiteral("  ") + QFile::decodeName(candidate);
    throw WordSourceError(WordSourceError::Kind::missing,
                          QStringLiteral("Recnik %1 nije pronadjen. Trazen je na ovim mestima:\n%2")
                              .arg(QString::fromLatin1(dictionaryFileName), places.join(QLatin1Char('\n')))
                              .toStdString());
}

std::unique_ptr<SqlDictionary> openDictionary(const QString &programFolder, const QString &chosenFile)
{
    return openDictionary(QFile::encodeName(programFolder), chosenFile);
}

} // namespace kodrevina
