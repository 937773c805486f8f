#include "NoteLabel.h"

namespace rozo {

NoteLabel::NoteLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void NoteLabel::setNote(const QString& text) {
    note_ = text;
    QString breakable = text;
    breakable.replace(QLatin1Char('/'), QStringLiteral("/\u200b"));
    setText(breakable);
    setToolTip(text);
    fitHeight();
}

void NoteLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fitHeight();
}

void NoteLabel::fitHeight() {
    // As many lines as the text needs at the width the bar gives it.
    const int needed = heightForWidth(width());
    if (needed > 0 && needed != minimumHeight()) setMinimumHeight(needed);
}

} // namespace rozo
