#pragma once

#include "sql_dictionary.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <memory>

namespace kodrevina {

inline constexpr char dictionaryFileName[] = "kodrevina.mdb";

// The folder of the running program as the file system spells it. Paths here are bytes
// (QFile::encodeName), not text: a folder's name need not be valid UTF-8, and text would
// lose the bytes that are not.
QByteArray programFolder();

// Where the program looks for its dictionary, in order: beside the executable, then in
// the shared data folder of an installed program (../share/kodrevina/).
QByteArrayList dictionaryCandidates(const QByteArray &programFolder);

// Opens the dictionary the player chose (chosenFile), or else the first one found in the
// places of dictionaryCandidates(programFolder). Throws WordSourceError: missing when no
// place holds one (the message lists them all), failed when the file found is unusable.
std::unique_ptr<SqlDictionary> openDictionary(const QByteArray &programFolder, const QString &chosenFile = {});
// The same with the folder as text.
std::unique_ptr<SqlDictionary> openDictionary(const QString &programFolder, const QString &chosenFile = {});

} // namespace kodrevina
