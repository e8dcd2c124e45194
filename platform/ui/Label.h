#pragma once

#include <QLabel>

namespace platform {

// A transparent caption that never takes the focus.
class Label : public QLabel {
    Q_OBJECT

public:
    explicit Label(QWidget* parent = nullptr) : QLabel(parent) {
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::NoFocus);
    }
};

}  // namespace platform
