#pragma once

#include "sql_dictionary.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace kodrevina {

inline constexpr char dictionaryFileName[] = "kodrevina.mdb";

// Where the program looks for its dictionary, in order: beside the executable, then in
// the shared data folder of an installed program (../share/kodrevina/).
QStringList dictionaryCandidates(const QString &programFolder);

// The first candidate that exists, or an empty string.
QString locateDictionary(const QStringList &candidates);

// Opens the dictionary the player chose (chosenFile), or else the first one found in the
// places of dictionaryCandidates(programFolder). Throws WordSourceError: missing when no
// place holds one (the message lists them all), failed when the file found is unusable.
std::unique_ptr<SqlDictionary> openDictionary(const QString &programFolder, const QString &chosenFile = {});

} // namespace kodrevina
