/*
 * Implements the analysis-window interface that the frame talks to, as a plain widget with four
 * child controls and public lists that record each call the frame makes. Page selections and
 * resize and startscr indices are appended to vectors, and navigation ranges live in a map that
 * both the frame and the tests read and write. Activation passes the window's file set to the
 * frame link's windowActivated. Closing reports windowUnloading once and then marks the window
 * closed. Both need a frame link to exist at that moment; without one they do nothing.
 */
#pragma once
// A stand-in for the analysis window: it implements the frame's interface, records what the
// frame asks of it, and runs the frame side of activation and unload as the real one does.
#include "app/frame.h"
#include "frame_api/frame_link.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include <map>
#include <vector>

class FakeAnalysisWindow : public QWidget, public frame::AnalysisWindowApi {
public:
    explicit FakeAnalysisWindow(int number) : number_(number)
    {
        // The number builds the object name: window 7 is named frmTabchild7.
        setObjectName(QStringLiteral("frmTabchild%1").arg(number));
        auto* layout = new QVBoxLayout(this);
        comments = new QPlainTextEdit(this);
        frame::setControlTag(comments, QStringLiteral("Text"));
        grid = new QTableWidget(3, 2, this);
        frame::setControlTag(grid, QStringLiteral("Table"));
        diagram = new QLabel(this);
        // StrongFocus lets the label take focus by click and tab, which a QLabel does not by
        // default, so it can join in focus-driven edit states.
        diagram->setFocusPolicy(Qt::StrongFocus);
        frame::setControlTag(diagram, QStringLiteral("Picture"));
        plain = new QPlainTextEdit(this);  // no tag: takes no part in the Edit commands
        layout->addWidget(comments);
        layout->addWidget(grid);
        layout->addWidget(diagram);
        layout->addWidget(plain);
        // editPicture returns this 7×5 red image for the diagram.
        diagramImage = QImage(7, 5, QImage::Format_RGB32);
        diagramImage.fill(Qt::red);
        // These starting ranges feed the expected values in the frame tests' arrow checks, for
        // example a Top value of 1000 that drops to 950, so changing them changes those tests.
        bars[frame::NavBar::Top] = {1000, 5000, 0};
        bars[frame::NavBar::Height] = {500, 0, 0};
        bars[frame::NavBar::Left] = {100, 0, 9000};
        bars[frame::NavBar::Width] = {2000, 0, 0};
    }

    int windowNumber() const override { return number_; }
    QWidget* windowWidget() override { return this; }
    bool isOpen() const override { return open_; }
    QString overflowTag() const override { return overflow; }
    void Resize(int index) override { resizeCalls.push_back(index); }
    void startscr(int index) override { startscrCalls.push_back(index); }
    void selectPage(int page) override { pages.push_back(page); }
    // at() throws for a bar missing from the map; the constructor fills all four that are used.
    frame::NavRange navBar(frame::NavBar bar) const override { return bars.at(bar); }
    void setNavValue(frame::NavBar bar, int value) override
    {
        // Updating the range means later navBar reads see the write, and navWrites lets a test
        // prove that a window was never written.
        bars[bar].value = value;
        navWrites.push_back({bar, value});
    }
    QImage editPicture(QWidget* control) override
    {
        // Only the diagram label gives the red image; every other control goes to the base class.
        return control == diagram ? diagramImage : frame::AnalysisWindowApi::editPicture(control);
    }

    void Form_Activate() override { activate(); }

    void activate()
    {
        // With no frame link, activation is silently ignored.
        if (frame::FrameLink* frame = frame::frameLink()) frame->windowActivated(*this, files);
    }

    QPlainTextEdit* comments = nullptr;
    QTableWidget* grid = nullptr;
    QLabel* diagram = nullptr;
    QPlainTextEdit* plain = nullptr;
    QImage diagramImage;
    QString overflow;
    frame::AnalysisWindowFiles files{{QStringLiteral("run1.ctd")}, {}, QStringLiteral("run1.ctd"), {}};  // folder: the test's
    std::vector<int> pages, resizeCalls, startscrCalls;
    std::map<frame::NavBar, frame::NavRange> bars;
    std::vector<std::pair<frame::NavBar, int>> navWrites;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // The open_ check means a second close does not report unloading again.
        if (frame::FrameLink* frame = frame::frameLink(); open_ && frame) frame->windowUnloading(*this);
        open_ = false;
        event->accept();
    }

private:
    int number_;
    bool open_ = true;
};
