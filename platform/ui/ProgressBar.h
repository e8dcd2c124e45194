#pragma once

#include <QProgressBar>

namespace platform {

// A progress bar over 0 to 100 unless told otherwise, starting at its minimum.
class ProgressBar : public QProgressBar {
    Q_OBJECT
    Q_PROPERTY(int Position READ position WRITE setPosition)

public:
    explicit ProgressBar(QWidget* parent = nullptr) : QProgressBar(parent) {
        setRange(0, 100);
        setValue(0);
        setTextVisible(false);
        setFocusPolicy(Qt::NoFocus);
    }

    int position() const { return value(); }
    // A position outside the range stops at its nearer end.
    void setPosition(int position) { setValue(qBound(minimum(), position, maximum())); }
};

}  // namespace platform
