#include "app/FrameFixture.h"

#include <QApplication>
#include <QPushButton>

namespace tavrix::testing {

void FrameFixture::enter() {
    program.Start();
    program.Splash().cmdEnter->click();
    QApplication::processEvents();
}

std::vector<ui::OpenFileRequest> FrameFixture::openFileRequests() const {
    std::vector<ui::OpenFileRequest> requests;
    for (const RecordedCall& call : platform.calls()) {
        if (call.kind == CallKind::OpenFile) {
            requests.push_back(std::get<ui::OpenFileRequest>(call.request));
        }
    }
    return requests;
}

QStringList FrameFixture::messageTexts() const {
    QStringList texts;
    for (const RecordedCall& call : platform.calls()) {
        if (call.kind == CallKind::MessageBox) {
            texts << std::get<ui::MessageBoxRequest>(call.request).text;
        }
    }
    return texts;
}

}  // namespace tavrix::testing
