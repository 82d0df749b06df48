#pragma once
// digrexsum --json: one JSON object a line, for scripts. Names keep every
// character; a byte of a name that is not UTF-8 (PathCodec.h) is written as
// its escape character, "\udcXX", which no character of a real name is.
#include <QString>

class TJsonLine {
 public:
  // A field; one with an empty value is left out.
  TJsonLine& Add(const char* key, const QString& value);
  QString Text() const { return Text_ + u'}'; }

 private:
  QString Text_ = QStringLiteral("{");
};

// text as a JSON string, quotes included.
QString JsonString(const QString& text);
