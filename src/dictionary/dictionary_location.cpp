#include "dictionary_location.h"

#include <QDir>
#include <QFileInfo>

namespace kodrevina {

QStringList dictionaryCandidates(const QString &programFolder)
{
    const QDir folder(programFolder);
    const QString name = QString::fromLatin1(dictionaryFileName);
    return {QDir::cleanPath(folder.absoluteFilePath(name)),
            QDir::cleanPath(folder.absoluteFilePath(QStringLiteral("../share/kodrevina/") + name))};
}

QString locateDictionary(const QStringList &candidates)
{
    for (const QString &candidate : candidates) {
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return {};
}

std::unique_ptr<SqlDictionary> openDictionary(const QString &programFolder, const QString &chosenFile)
{
    if (!chosenFile.isEmpty())
        return SqlDictionary::open(chosenFile);
    const QStringList candidates = dictionaryCandidates(programFolder);
    const QString path = locateDictionary(candidates);
    if (path.isEmpty()) {
        QStringList places;
        for (const QString &candidate : candidates)
            places << QDir::toNativeSeparators(candidate);
        throw WordSourceError(WordSourceError::Kind::missing,
                              QStringLiteral("Recnik %1 nije pronadjen. Trazen je ovde: %2")
                                  .arg(QString::fromLatin1(dictionaryFileName), places.join(QStringLiteral(", ")))
                                  .toStdString());
    }
    return SqlDictionary::open(path);
}

} // namespace kodrevina
