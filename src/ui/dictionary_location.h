#pragma once

#include "dictionary.h"

#include <QByteArray>

#include <memory>

namespace kodrevina {

// The folder of the running program as the file system spells it. Paths here are bytes
// (QFile::encodeName), not text: a folder's name need not be valid UTF-8.
QByteArray programFolder();

// The dictionary file to play with: the one the player chose (chosenFile), or else the
// first place where anything named kodrevina.mdb exists: beside the executable (a build
// tree), in kodrevina/ of the XDG data folders, user's then system's, and last the installed
// program's own copy. Only looks: whether the file is usable is for opening to tell. Throws
// DictionaryError: notFound when the chosen file is missing, notFoundAnywhere when every
// place lacks one, linkLoop when the file taken is a loop of symbolic links.
QByteArray findDictionary(const QByteArray &programFolder, const QByteArray &chosenFile = {});

// Opens the file findDictionary() finds, which must then be a usable dictionary, and waits
// until it is read and checked. Throws DictionaryError as findDictionary() does, or with the
// reason the file there is unusable.
std::unique_ptr<Dictionary> openDictionary(const QByteArray &programFolder, const QByteArray &chosenFile = {});

} // namespace kodrevina
