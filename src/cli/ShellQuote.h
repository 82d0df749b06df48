#pragma once
// Names in digrexsum's messages, quoted as coreutils quote them on standard
// error, so that a name holding a blank, a quote or a control character reads
// as one word and never breaks the line: 'a b', "it's", 'no'$'\t''pe'.
#include <QString>

QString ShellQuoted(const QString& name);
