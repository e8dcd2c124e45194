#include "platform/Application.h"

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    app.initialize();
    return app.run();
}
