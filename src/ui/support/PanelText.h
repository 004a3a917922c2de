#pragma once
// Small text rules of the property panel, shared with the tree's own edits.
#include <QLineEdit>
#include <QString>
#include <string>

#include "core/Markers.h"
#include "core/Text.h"

namespace mv::ui {

// A field as a box shows it: an absent value is no text.
inline QString fieldText(const std::string& v) {
    return v == AbsentMarker ? QString() : QString::fromStdString(v);
}

// A box's text as a field: blanks only are no value.
inline std::string fieldValue(const QString& text) {
    return text.trimmed().isEmpty() ? std::string(AbsentMarker) : text.toStdString();
}

// A field of the menu file holds one line: line breaks become blanks.
inline QString withoutLineBreaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Puts the text without line breaks back into the box (caret kept) and
// returns it.
inline QString keepOnOneLine(QLineEdit& box, const QString& text) {
    const QString clean = withoutLineBreaks(text);
    if (clean != text) {
        const int caret = box.cursorPosition();
        box.setText(clean);
        box.setCursorPosition(caret);
    }
    return clean;
}

// The number at the start of a text (an optional sign and digits), 0 when
// there is none; absurdly long numbers give -100, which names no entry.
inline int LeadingNumber(const std::string& text) {
    const ScannedNumber number = ScanLeadingNumber(text, {.blanks = " ", .fraction = false});
    if (number.digits > 10) return -100;
    return static_cast<int>(static_cast<long long>(number.value));
}

}  // namespace mv::ui
