#pragma once

#include <QFrame>

namespace platform {

// A plain container that groups controls and takes no focus itself.
class Panel : public QFrame {
    Q_OBJECT

public:
    explicit Panel(QWidget* parent = nullptr) : QFrame(parent) {
        setFrameShape(QFrame::StyledPanel);
        setFocusPolicy(Qt::NoFocus);
    }
};

}  // namespace platform
