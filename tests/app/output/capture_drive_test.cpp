// The capture's drive with sinks that only note what they are given: the show's frames of the
// range, each once and in order, on the frame grid from the show's start, with their tick,
// picture and audio block; the run's end as a finish, an abandon or nothing at all.

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/capture.h"
#include "app/seek.h"
#include "audio/offline_mpt_player.h"
#include "platform/fullscreen_viewer.h"
#include "tests/show/form_fixture.h"

namespace {

struct TSeen {
  long long index;
  int tick;
  int showTick;  // the form's tick as the sink saw it
  int width, height;
  bool picture;
  std::size_t audioFrames;
  bool audio;
};

// What a fake sink was given, kept past the sink's end.
struct TRecord {
  // "open", "finish", "abandon SIGINT at tick 3 from tick 0", "destroyed"
  std::vector<std::string> events;
  std::vector<TSeen> frames;
  std::vector<TSeen> following;
};

class TFakeSink final : public app::TFrameSink {
 public:
  TFakeSink(TRecord& record, const show::Tmainform& form, app::TSinkNeeds needs,
            std::string label = "fake")
      : TFrameSink(std::move(label)), record_(record), form_(form), needs_(needs) {}
  ~TFakeSink() override { record_.events.push_back("destroyed"); }

  // Runs on each frame added; its result is Add's.
  std::function<bool(const app::TFrame&)> onAdd;
  std::string finishLine;
  std::function<std::string()> onFinish;
  std::string abandonLine;

  app::TSinkNeeds Needs() const override { return needs_; }
  void Open(app::TRunLog&) override { record_.events.push_back("open"); }
  bool Add(const app::TFrame& frame) override {
    record_.frames.push_back(Seen(frame));
    return onAdd ? onAdd(frame) : true;
  }
  void AddFollowing(const app::TFrame& frame) override { record_.following.push_back(Seen(frame)); }
  std::string Finish() override {
    record_.events.push_back("finish");
    return onFinish ? onFinish() : finishLine;
  }
  std::string Abandon(const app::TInterruption& in) override {
    record_.events.push_back("abandon " + in.by + " at " + in.at + " from " + in.start);
    return abandonLine;
  }

 private:
  TSeen Seen(const app::TFrame& frame) const {
    return {frame.index,        frame.tick,
            form_.State().Tick, frame.width,
            frame.height,       frame.pixels != nullptr,
            frame.audioFrames,  frame.audio != nullptr};
  }

  TRecord& record_;
  const show::Tmainform& form_;
  app::TSinkNeeds needs_;
};

class CaptureDrive : public show::testing::FormTest {
 protected:
  static void SetUpTestSuite() {
    FormTest::SetUpTestSuite();
    // Small frames: the drive is under test, not the drawing.
    platform::TGLFullScreenViewer::SetOutputSize(160, 120);
  }

  // The run as the program makes it for a capture of the frames [first, end).
  struct TRun {
    explicit TRun(long long first, long long end) {
      options.fromFrame = first;
      options.untilFrame = end;
      start = std::make_unique<app::TShowStart>(options, grid, offline);
      application = std::make_unique<platform::TApplication>(start->Clock());
      form = std::make_unique<show::Tmainform>(*application, start->Player(), random);
      form->SetFixedSeed(7);
      form->GLFullScreenViewer1->FramePerStep = true;
    }
    TFakeSink& Add(TRecord& record, app::TSinkNeeds needs, std::string label = "fake") {
      auto sink = std::make_unique<TFakeSink>(record, *form, needs, std::move(label));
      TFakeSink& added = *sink;
      sinks.push_back(std::move(sink));
      return added;
    }
    // Hooks the drive in and runs the show until it stops.
    void Play() {
      capture = std::make_unique<app::TCapture>(*form, options, offline, std::move(sinks));
      start->Attach(*form, *application);
      form->FormCreate(form.get());
      application->Run();
    }

    app::TOptions options;
    platform::TGridClock grid{app::kFramesPerSecond};
    audio::OfflineMptPlayer offline;
    platform::TRandom random;
    std::unique_ptr<app::TShowStart> start;
    std::unique_ptr<platform::TApplication> application;
    std::unique_ptr<show::Tmainform> form;
    std::vector<std::unique_ptr<app::TFrameSink>> sinks;
    std::unique_ptr<app::TCapture> capture;
  };
};

void ExpectFramesOnTheGrid(const TRecord& record, long long first, long long end) {
  ASSERT_EQ(record.frames.size(), static_cast<std::size_t>(end - first));
  for (std::size_t i = 0; i < record.frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    EXPECT_EQ(record.frames[i].index, first + static_cast<long long>(i));
    EXPECT_EQ(record.frames[i].tick, record.frames[i].showTick);
  }
}

// From the show's start and part-way: the frame index counts from the show's first frame, not
// the range's, and the range's end frame goes to no sink as one of its own.
TEST_F(CaptureDrive, HandsEachFrameOfTheRangeOnceInOrderWithItsIndexTickPictureAndMusic) {
  const struct { long long first, end; } ranges[] = {{0, 130}, {95, 130}};
  for (const auto& range : ranges) {
    SCOPED_TRACE(std::to_string(range.first) + ":" + std::to_string(range.end));
    TRecord withMusic, pictureOnly;
    TRun run(range.first, range.end);
    run.Add(withMusic, {true, true});
    run.Add(pictureOnly, {true, false});
    run.Play();

    for (const TRecord* record : {&withMusic, &pictureOnly}) {
      ExpectFramesOnTheGrid(*record, range.first, range.end);
      ASSERT_EQ(record->following.size(), 1u);
      EXPECT_EQ(record->following[0].index, range.end);
      EXPECT_FALSE(record->following[0].audio) << "the next range's audio block";
      EXPECT_EQ(record->events, (std::vector<std::string>{"open"}));
    }
    // A frame past tick 1 shows that the ticks move on with the frames.
    EXPECT_GE(withMusic.frames.back().tick, 1);
    for (const TSeen& seen : withMusic.frames) {
      EXPECT_EQ(seen.width, 160);
      EXPECT_EQ(seen.height, 120);
      EXPECT_TRUE(seen.picture);
      EXPECT_TRUE(seen.audio);
      EXPECT_EQ(seen.audioFrames, static_cast<std::size_t>(app::kAudioBlockFrames));
    }

    EXPECT_EQ(run.capture->Finish(), 0);
    const std::vector<std::string> finished = {"open", "finish", "destroyed"};
    EXPECT_EQ(withMusic.events, finished);
    EXPECT_EQ(pictureOnly.events, finished);
  }
}

// The music alone: no sink needs pictures, so nothing is drawn and no picture is handed on.
TEST_F(CaptureDrive, WithoutASinkThatNeedsPicturesNothingIsDrawn) {
  TRecord record;
  TRun run(0, 20);
  run.Add(record, {false, true});
  run.Play();
  EXPECT_EQ(run.form->GLFullScreenViewer1->FrameDisplay, platform::fdUnseen);
  ExpectFramesOnTheGrid(record, 0, 20);
  for (const TSeen& seen : record.frames) {
    EXPECT_FALSE(seen.picture);
    EXPECT_EQ(seen.audioFrames, static_cast<std::size_t>(app::kAudioBlockFrames));
  }
  EXPECT_EQ(run.capture->Finish(), 0);
}

// A Ctrl-C during a frame: that frame was the last, every sink is abandoned with the signal
// and its tick, and the status is the signal's.
TEST_F(CaptureDrive, AnInterruptionAbandonsEverySinkAfterTheFrameItCameIn) {
  TRecord first, second;
  TRun run(0, 200);
  TFakeSink& lead = run.Add(first, {true, false});
  run.Add(second, {true, false});
  lead.onAdd = [](const app::TFrame& frame) {
    if (frame.index == 5) std::raise(SIGINT);
    return true;
  };
  run.Play();
  ExpectFramesOnTheGrid(first, 0, 6);
  ExpectFramesOnTheGrid(second, 0, 6);
  EXPECT_TRUE(first.following.empty());
  EXPECT_EQ(run.capture->Finish(), 128 + SIGINT);
  // Heard at the next frame's check, and counted in frames as the range was given.
  const std::vector<std::string> abandoned = {"open", "abandon SIGINT at frame 6 from frame 0",
                                              "destroyed"};
  EXPECT_EQ(first.events, abandoned);
  EXPECT_EQ(second.events, abandoned);
}

// A sink that takes no more stops the run; its finish then says why.
TEST_F(CaptureDrive, ASinkThatTakesNoMoreStopsTheRunAndIsFinished) {
  TRecord record;
  TRun run(0, 200);
  TFakeSink& sink = run.Add(record, {true, false});
  sink.onAdd = [](const app::TFrame& frame) { return frame.index < 3; };
  sink.onFinish = []() -> std::string { throw std::runtime_error("cannot write it: full"); };
  run.Play();
  ExpectFramesOnTheGrid(record, 0, 4);
  try {
    run.capture->Finish();
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "fake: cannot write it: full");
  }
  EXPECT_EQ(record.events, (std::vector<std::string>{"open", "finish"}));
  run.capture.reset();
  EXPECT_EQ(record.events.back(), "destroyed");
}

// An error a sink meets ends the run with its label in front, and no sink is finished or
// abandoned: each is destroyed, which leaves nothing behind.
TEST_F(CaptureDrive, AnErrorInAFrameEndsTheRunWithNeitherFinishNorAbandon) {
  TRecord first, second;
  TRun run(0, 200);
  run.Add(first, {true, false});
  TFakeSink& failing = run.Add(second, {true, false}, "frame digests");
  failing.onAdd = [](const app::TFrame& frame) -> bool {
    if (frame.index == 2) throw std::runtime_error("cannot write x: No space left on device");
    return true;
  };
  try {
    run.Play();
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "frame digests: cannot write x: No space left on device");
  }
  run.capture.reset();
  const std::vector<std::string> destroyed = {"open", "destroyed"};
  EXPECT_EQ(first.events, destroyed);
  EXPECT_EQ(second.events, destroyed);
  ExpectFramesOnTheGrid(first, 0, 3);
}

// One line ends a run: the first sink's that has one, so a recording's account stands for
// the stills beside it.
TEST_F(CaptureDrive, TheFirstSinkWithALineSpeaksForTheRun) {
  const struct {
    const char* what;
    bool interrupted;
    std::string lead, other, says;
  } cases[] = {
      {"both say", false, "lead: done", "other: done", "lead: done\n"},
      {"the lead is silent", false, "", "other: done", "other: done\n"},
      {"neither says", false, "", "", ""},
      {"interrupted, both say", true, "lead: cut", "other: cut", "lead: cut\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TRecord leadRecord, otherRecord;
    TRun run(0, c.interrupted ? 200 : 3);
    TFakeSink& lead = run.Add(leadRecord, {true, false}, "lead");
    TFakeSink& other = run.Add(otherRecord, {true, false}, "other");
    lead.finishLine = lead.abandonLine = c.lead;
    other.finishLine = other.abandonLine = c.other;
    if (c.interrupted) {
      lead.onAdd = [](const app::TFrame& frame) {
        if (frame.index == 1) std::raise(SIGINT);
        return true;
      };
    }
    run.Play();
    testing::internal::CaptureStderr();
    EXPECT_EQ(run.capture->Finish(), c.interrupted ? 128 + SIGINT : 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.says);
  }
}

}  // namespace
