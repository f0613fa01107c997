/*
 * Tests the small platform classes one by one: layers, views, windows, alerts, timers and the
 * letterbox. Much of what they check is shared by the whole process, namely the key window, the
 * shown alert, the device orientation and the timer registry. A test that leaves one of these set
 * can therefore upset a later one, so they end by clearing or restoring it. The counting and
 * answering subclasses record callbacks, which lets a test see how often something happened as
 * well as whether it did.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine3d/ScreenBuffer.h"
#include "host/platform/CAlertSheet.h"
#include "host/platform/CApplication.h"
#include "host/platform/CHardware.h"
#include "host/platform/CLayer.h"
#include "host/platform/CLetterbox.h"
#include "host/platform/CTimer.h"
#include "host/platform/CTimerRegistry.h"
#include "host/platform/CView.h"
#include "host/platform/CWindow.h"

namespace {

// Each call makes a separate buffer, so the layer test can tell by pointer which one was found.
std::unique_ptr<CScreenBuffer> SmallBuffer() {
  return std::unique_ptr<CScreenBuffer>(
      CScreenBuffer::Create(SCREEN_BUFFER_PROPERTIES{8, 4, 2, SCREEN_PIXEL_FORMAT_565L, 16}));
}

// leaf lies one level deeper than sibling but under an earlier branch, so a breadth-first search
// would wrongly return later. The buffers are declared before the layers and so outlive them.
TEST(Layer, FindsItsOwnContentsFirstThenTheSublayersDepthFirst) {
  const std::unique_ptr<CScreenBuffer> deep = SmallBuffer(), later = SmallBuffer(),
                                       own = SmallBuffer();
  CLayer root, empty, branch, leaf, sibling;
  EXPECT_EQ(root.FindContents(), nullptr);
  root.AddSublayer(&empty);
  root.AddSublayer(&branch);
  root.AddSublayer(&sibling);
  branch.AddSublayer(&leaf);
  leaf.SetContents(deep.get());
  sibling.SetContents(later.get());
  EXPECT_EQ(root.FindContents(), deep.get());
  // Contents of the layer's own hide all that its sublayers hold.
  root.SetContents(own.get());
  EXPECT_EQ(root.FindContents(), own.get());
}

class CCountingView : public CView {
 public:
  void DrawRect(const PLATFORM_RECT& rect) override {
    m_rects.push_back(rect);
    // Asks from inside the drawing call, to show whether the view clears its request before or
    // after it draws.
    if (m_bAskAgain) SetNeedsDisplay();
  }
  std::vector<PLATFORM_RECT> m_rects;
  bool m_bAskAgain = false;
};

TEST(View, DrawsOncePerRequestOverItsBounds) {
  CCountingView view;
  ASSERT_TRUE(view.InitWithFrame(PLATFORM_RECT{10.0f, 20.0f, 320.0f, 480.0f}));
  // Setting the frame is not in itself a request to draw.
  view.DisplayIfNeeded();
  EXPECT_TRUE(view.m_rects.empty());
  view.SetNeedsDisplay();
  view.DisplayIfNeeded();
  view.DisplayIfNeeded();
  ASSERT_EQ(view.m_rects.size(), 1u);
  // The rectangle is in the view's own coordinates: the frame starts at (10, 20), the drawing at
  // 0.
  EXPECT_EQ(view.m_rects[0].m_fX, 0.0f);
  EXPECT_EQ(view.m_rects[0].m_fWidth, 320.0f);
  EXPECT_EQ(view.m_rects[0].m_fHeight, 480.0f);

  // A request made while drawing is for the next pass.
  view.m_bAskAgain = true;
  view.SetNeedsDisplay();
  view.DisplayIfNeeded();
  // The request survives only if the flag is cleared before DrawRect; the count of 2 shows that
  // the pass did not loop to serve it.
  EXPECT_TRUE(view.NeedsDisplay());
  EXPECT_EQ(view.m_rects.size(), 2u);
}

TEST(Window, KeyWindowIsTheLastMadeKeyUntilItIsGone) {
  CView view;
  auto first = std::make_unique<CWindow>(CHardware::FullScreenApplicationContentRect());
  CWindow second(PLATFORM_RECT{0.0f, 0.0f, 320.0f, 480.0f});
  first->SetContentView(&view);
  EXPECT_EQ(first->GetContentView(), &view);
  // Neither creating a window nor giving it a content view makes it key.
  EXPECT_EQ(CWindow::GetKeyWindow(), nullptr);
  second.MakeKey();
  first->MakeKey();
  EXPECT_EQ(CWindow::GetKeyWindow(), first.get());
  first.reset();
  // The role does not fall back to second, although that was made key earlier and still exists.
  EXPECT_EQ(CWindow::GetKeyWindow(), nullptr);
}

TEST(Hardware, PortraitScreenAndTheOrientationLastReported) {
  const PLATFORM_RECT screen = CHardware::FullScreenApplicationContentRect();
  EXPECT_EQ(screen.m_fX, 0.0f);
  EXPECT_EQ(screen.m_fY, 0.0f);
  EXPECT_EQ(screen.m_fWidth, 320.0f);
  EXPECT_EQ(screen.m_fHeight, 480.0f);
  CHardware::SetDeviceOrientation(3);
  EXPECT_EQ(CHardware::DeviceOrientation(false), 3);
  // The orientation is kept for the whole process, so it is put back for other tests.
  CHardware::SetDeviceOrientation(0);
}

class CAnswers : public CApplication {
 public:
  void AlertSheetButtonClicked(CAlertSheet* sheet, int32_t button) override {
    m_answers.push_back(sheet->GetTitle() + " " + std::to_string(button));
  }
  std::vector<std::string> m_answers;
};

TEST(AlertSheet, OneIsShownAtATimeAndAPressedButtonClosesIt) {
  CAnswers delegate;
  CAlertSheet first("First", {"OK"}, 0, &delegate, nullptr);
  auto second = std::make_unique<CAlertSheet>("Second", std::vector<std::string>{"No", "Yes"}, 1,
                                              &delegate, nullptr);
  EXPECT_FALSE(first.PressButton(0)) << "not shown";
  first.PopupAnimated(true);
  // Showing second takes first off the screen without an answer to the delegate.
  second->PopupAnimated(false);
  EXPECT_FALSE(first.IsShown());
  EXPECT_EQ(CAlertSheet::GetShown(), second.get());
  // With two buttons only 0 and 1 count; a refused press leaves the alert shown, as the valid
  // press below needs.
  EXPECT_FALSE(second->PressButton(2));
  EXPECT_FALSE(second->PressButton(-1));
  EXPECT_TRUE(second->PressButton(1));
  EXPECT_FALSE(second->IsShown());
  EXPECT_EQ(CAlertSheet::GetShown(), nullptr);
  // A single entry: neither the refused presses nor the replaced alert reached the delegate.
  EXPECT_EQ(delegate.m_answers, std::vector<std::string>{"Second 1"});

  second->PopupAnimated(true);
  // Deleting a shown alert must clear the shared pointer, or GetShown would return freed memory.
  second.reset();
  EXPECT_EQ(CAlertSheet::GetShown(), nullptr) << "a deleted alert stays shown";
  first.PopupAnimated(true);
  first.Dismiss();
  EXPECT_EQ(CAlertSheet::GetShown(), nullptr);
}

// An index outside the list moves to its nearest end: with two buttons 5 becomes 1 and -2 becomes
// 0.
TEST(AlertSheet, TheDefaultButtonIsAlwaysOneOfItsButtons) {
  const struct {
    std::vector<std::string> buttons;
    int32_t given, answered;
  } cases[] = {
      {{"OK"}, 1, 0},        {{"OK"}, 0, 0},        {{"No", "Yes"}, 1, 1},
      {{"No", "Yes"}, 0, 0}, {{"No", "Yes"}, 5, 1}, {{"No", "Yes"}, -2, 0},
  };
  for (const auto& c : cases) {
    const CAlertSheet sheet("Question", c.buttons, c.given, nullptr, nullptr);
    EXPECT_EQ(sheet.GetDefaultButton(), c.answered) << c.buttons.size() << " " << c.given;
  }
}

class CTickCounter : public CTimerTarget {
 public:
  void OnTimer() override { ++m_iTicks; }
  int m_iTicks = 0;
};

class TimerRegistry : public ::testing::Test {
 protected:
  // The registry outlives the test while its timers point at the fixture's counters, so they must
  // go before the counters do.
  void TearDown() override { m_timers.ReleaseAll(); }
  CTimerRegistry& m_timers = CTimerRegistry::Instance();
  CTickCounter m_repeating, m_once;
};

TEST_F(TimerRegistry, RefusesATimerWithoutTargetOrPositiveInterval) {
  EXPECT_EQ(CTimer::ScheduledTimer(1.0 / 30.0, nullptr, true), nullptr);
  // NaN needs a case of its own: it compares false with everything, so a plain "interval <= 0"
  // would let it through.
  for (double interval : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()})
    EXPECT_EQ(CTimer::ScheduledTimer(interval, &m_repeating, true), nullptr) << interval;
  // A refused timer leaves nothing behind in the registry.
  EXPECT_EQ(m_timers.GetCount(), 0u);
  const CTimer* timer = CTimer::ScheduledTimer(0.5, &m_repeating, false);
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->GetInterval(), 0.5);
  EXPECT_FALSE(timer->Repeats());
  EXPECT_EQ(timer->GetTarget(), &m_repeating);
  EXPECT_EQ(m_timers.GetCount(), 1u);
}

TEST_F(TimerRegistry, TickFiresRepeatingTimersEachTimeAndOthersOnce) {
  CTimer::ScheduledTimer(1.0 / 30.0, &m_repeating, true);
  CTimer::ScheduledTimer(1.0 / 30.0, &m_once, false);
  for (int tick = 0; tick < 3; ++tick) {
    // Fire ignores the interval, so three rounds give three repeating ticks, while the one-shot
    // timer answers only the first.
    for (size_t i = 0; i < m_timers.GetCount(); ++i) m_timers.Fire(i);
  }
  EXPECT_EQ(m_repeating.m_iTicks, 3);
  EXPECT_EQ(m_once.m_iTicks, 1);
}

TEST_F(TimerRegistry, RealTimeFiresEachIntervalAndSkipsMissedTicks) {
  CTimer::ScheduledTimer(0.25, &m_repeating, true);
  CTimer::ScheduledTimer(0.5, &m_once, false);
  // Both timers start counting at 10.0, and the earlier due time, 10.0 + 0.25, is the answer.
  EXPECT_EQ(m_timers.GetNextDue(10.0), 10.25) << "counted from when first seen";
  EXPECT_FALSE(m_timers.FireIfDue(0, 10.2));
  EXPECT_TRUE(m_timers.FireIfDue(0, 10.25));
  // The repeating timer is next due at 10.25 + 0.25, the same moment as the one-shot timer's
  // first.
  EXPECT_EQ(m_timers.GetNextDue(10.3), 10.5);
  EXPECT_TRUE(m_timers.FireIfDue(1, 10.5));
  EXPECT_FALSE(m_timers.FireIfDue(1, 20.0)) << "a one-shot timer fired again";
  // Due since 10.5, it fires once and counts afresh from now: 11.6 + 0.25 = 11.85, with no burst
  // to catch up.
  EXPECT_TRUE(m_timers.FireIfDue(0, 11.6));  // four ticks late
  EXPECT_FALSE(m_timers.FireIfDue(0, 11.7));
  EXPECT_DOUBLE_EQ(m_timers.GetNextDue(11.7), 11.85);
  EXPECT_EQ(m_repeating.m_iTicks, 2);
  EXPECT_EQ(m_once.m_iTicks, 1);
  m_timers.ReleaseAll();
  // With no timers left there is no due time, which reads as infinity.
  EXPECT_TRUE(std::isinf(m_timers.GetNextDue(12.0)));
}

TEST(Letterbox, FitsThePictureWithItsAspectAndMapsWindowPixels) {
  const struct {
    int32_t windowWidth, windowHeight;
    int32_t x, y, width, height;
    int32_t factor;  // the largest whole one
    bool whole;
  } places[] = {
      {960, 640, 0, 0, 960, 640, 2, true},    {480, 320, 0, 0, 480, 320, 1, true},
      {960, 800, 0, 80, 960, 640, 2, true},   {1200, 640, 120, 0, 960, 640, 2, true},
      {481, 320, 0, 0, 480, 320, 1, true},    {100, 100, 0, 17, 100, 66, 1, false},
      {1000, 700, 0, 17, 1000, 666, 2, false},
  };
  for (const auto& p : places) {
    // The tighter side sets the scale. For 1000x700 that is the width: the height is 1000 * 320 /
    // 480 = 666, rounded down, and y is (700 - 666) / 2 = 17. The factor stays at least 1, even in
    // a 100x100 window that is smaller than the picture.
    const CLetterbox box(p.windowWidth, p.windowHeight, 480, 320);
    EXPECT_EQ(box.GetX(), p.x) << p.windowWidth << "x" << p.windowHeight;
    EXPECT_EQ(box.GetY(), p.y) << p.windowWidth << "x" << p.windowHeight;
    EXPECT_EQ(box.GetWidth(), p.width) << p.windowWidth << "x" << p.windowHeight;
    EXPECT_EQ(box.GetHeight(), p.height) << p.windowWidth << "x" << p.windowHeight;
    EXPECT_EQ(box.GetWholeFactor(), p.factor) << p.windowWidth << "x" << p.windowHeight;
    EXPECT_EQ(box.IsWhole(), p.whole) << p.windowWidth << "x" << p.windowHeight;
  }

  const CLetterbox box(960, 800, 480, 320);  // bars 80 pixels high above and below
  const struct {
    int32_t wx, wy;
    bool onPicture;
    int32_t px, py;  // ToPicture when on the picture
    int32_t cx, cy;  // ToPictureClamped
  } points[] = {
      {0, 80, true, 0, 0, 0, 0},          {959, 719, true, 479, 319, 479, 319},
      {201, 181, true, 100, 50, 100, 50}, {500, 79, false, 0, 0, 250, 0},
      {500, 720, false, 0, 0, 250, 319},  {-5, 400, false, 0, 0, 0, 160},
  };
  // Takes off the bar, then divides by the scale of 2: (201, 181) gives 201 / 2 = 100 and (181 -
  // 80) / 2 = 50, both rounded down. Row 720 is the first below the picture and clamps to 319.
  for (const auto& p : points) {
    int32_t px = -1, py = -1;
    EXPECT_EQ(box.ToPicture(p.wx, p.wy, &px, &py), p.onPicture) << p.wx << "," << p.wy;
    // Off the picture just the false result counts; the coordinates are left unchecked.
    if (p.onPicture) {
      EXPECT_EQ(px, p.px) << p.wx << "," << p.wy;
      EXPECT_EQ(py, p.py) << p.wx << "," << p.wy;
    }
    box.ToPictureClamped(p.wx, p.wy, &px, &py);
    EXPECT_EQ(px, p.cx) << p.wx << "," << p.wy;
    EXPECT_EQ(py, p.cy) << p.wx << "," << p.wy;
  }
}

}  // namespace
