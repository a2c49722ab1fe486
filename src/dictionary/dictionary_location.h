#pragma once

#include "dictionary.h"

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

// Where the program looks for its dictionary, in order, each place once: the user's data
// folder and then the system's data folders, as the XDG base directory rules name them
// ($XDG_DATA_HOME, by default ~/.local/share, and $XDG_DATA_DIRS, by default /usr/local/share
// and /usr/share), each with kodrevina/kodrevina.mdb; then beside the executable; then in the
// shared data folder of an installed program (../share/kodrevina/), which also serves a
// copy installed under any prefix.
QByteArrayList dictionaryCandidates(const QByteArray &programFolder);

// The dictionary file to play with: the one the player chose (chosenFile), or else the first
// one found in the places of dictionaryCandidates(programFolder), the first place where
// anything of that name exists. Only looks: whether the file is usable is for opening to
// tell. Throws WordSourceError (missing) when the chosen file or, with none chosen, every
// place lacks one (the message lists them all).
QByteArray findDictionary(const QByteArray &programFolder, const QString &chosenFile = {});

// Opens the file findDictionary() finds, which must then be a usable dictionary, and waits
// until it is read and checked. Throws
// WordSourceError: missing as findDictionary() does, failed when the file is there but
// unusable.
std::unique_ptr<Dictionary> openDictionary(const QByteArray &programFolder, const QString &chosenFile = {});
// The same with the folder as text.
std::unique_ptr<Dictionary> openDictionary(const QString &programFolder, const QString &chosenFile = {});

} // namespace kodrevina
