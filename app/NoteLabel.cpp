#include "NoteLabel.h"

#include <algorithm>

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
    updateGeometry();
}

void NoteLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // A new width of the bar may need another number of lines.
    if (neededHeight() != height()) updateGeometry();
}

int NoteLabel::neededHeight() const {
    // The note has the bar to itself but for the bar's margins and its size grip; the bar's
    // width is known before the note is first laid out, its own is not.
    constexpr int kBarMargins = 32;
    const QWidget* bar = parentWidget();
    const int width = bar ? bar->width() - kBarMargins : this->width();
    return std::max(fontMetrics().height(), heightForWidth(std::max(width, 1)));
}

QSize NoteLabel::sizeHint() const {
    return QSize(QLabel::sizeHint().width(), neededHeight());
}

QSize NoteLabel::minimumSizeHint() const {
    return QSize(0, neededHeight());
}

} // namespace rozo
