// The tween system of one engine: pooled tween records advanced in start order in the engine's tween phase.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/easing.h"
#include "platform/engine_system.h"
#include "platform/platform_types.h"
#include "platform/ref.h"
#include "platform/vector.h"

namespace Brisvale::Platform {

enum class LoopType : uint8_t {
    Restart,
    // Every second loop plays backwards: the endless ping-pong.
    Yoyo,
    // Every loop continues from where the previous one ended.
    Incremental,
};

enum class RotateMode : uint8_t {
    // The shortest way round to the end angles (never more than 180 degrees per axis).
    Fast,
    // Straight from the start angles to the end angles, full turns included.
    FastBeyond360,
};

// Rules every tween follows:
// - A tween advances from the tween phase of the frame it was created in: created during Update, a
//   1 s tween ends no later than a 1 s WaitForSeconds started with it. Tweens created inside the tween
//   phase (in a callback) first advance in the next frame.
// - Start values are read when the tween starts, after its delay; a tween handed to a sequence starts
//   when the sequence reaches it.
// - The last update of a tween writes its exact end value.
// - Tweens advance in start order. A tween whose target object was destroyed stops silently, without
//   OnComplete. A value tween or delayed call that touches an object should name it with SetTarget so
//   that it stops with it.
// - Records are pooled: a steady frame allocates nothing. More tweens at once than the capacity log one
//   warning per engine, and the pool grows as needed.
class TweenManager final : public IEngineSystem {
public:
    static constexpr int kDefaultCapacity = 200;

    // What a tween moves, as up to four floats: a position, angles, a scale, a colour or a single value.
    struct Value {
        float v[4] = {0, 0, 0, 0};
    };

    // The current engine's manager, created and registered on first use; null without an engine.
    static TweenManager* Current();
    // The same without creating one.
    static TweenManager* Find();

    TweenManager();
    ~TweenManager() override;

    // Grows the pool to `capacity` records; the pool never shrinks, a lower capacity only warns earlier.
    void SetCapacity(int capacity);
    int capacity() const { return requestedCapacity; }
    // Tweens and sequences not yet ended or killed, nested ones included.
    int activeCount() const { return liveRecords; }
    // Kills every tween without completing it.
    void Clear();

    void Tweens(float deltaTime, float unscaledDeltaTime) override;

private:
    friend class Tween;
    friend class TweenHandle;
    friend class TweenSequence;

    enum class Kind : uint8_t {
        Position,
        LocalPosition,
        PositionX,
        PositionY,
        LocalScale,
        Rotation,
        LocalRotation,
        FloatValue,
        Vector3Value,
        ColorValue,
        Callback,
        Sequence,
    };
    enum class State : uint8_t { Free, Live, Killed };

    static constexpr uint32_t kNone = UINT32_MAX;

    struct SequenceEntry {
        double at = 0;           // seconds from the sequence's start (its delay excluded)
        double span = 0;         // the child's delay and loops
        uint32_t child = kNone;  // kNone: a callback entry
        uint64_t childSerial = 0;
        std::function<void()> callback;
    };

    // What every frame reads comes first, the settings and callbacks read at start and end after.
    struct Record {
        // Process-wide unique per tween start; 0 for a free slot.
        uint64_t serial = 0;
        State state = State::Free;
        Kind kind = Kind::Callback;
        bool hasTarget = false;
        bool started = false;
        bool paused = false;
        bool unscaled = false;
        bool relative = false;
        // The end was reached and completion ran; cleared when a rewinding sequence moves it back.
        bool endReached = false;
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        RotateMode rotateMode = RotateMode::Fast;
        int loops = 1;  // -1: endless
        float duration = 0;
        float delay = 0;
        uint32_t parent = kNone;
        // Seconds since the tween was created, its delay included.
        double position = 0;
        Ref<GameObject> target;
        Value start, end;
        std::function<void()> onUpdate;
        // Sequences: entries sorted by `at` (stable), one pass's length, where Join places the next entry,
        // and the pass the play head is in (-1 before the start) with its time in that pass.
        std::vector<SequenceEntry> entries;
        double passLength = 0;
        double lastEntryStart = 0;
        int64_t pass = -1;
        double passTime = 0;
        Value from, to;
        std::function<void(float)> floatSetter;
        std::function<void(Vector3)> vector3Setter;
        std::function<void(Color)> colorSetter;
        std::function<void()> action;  // a delayed call's callback
        std::function<void()> onComplete;
        std::string id;
    };

    // Records live in blocks of a fixed size that never move: a callback that starts tweens may grow the
    // pool while a record's callback is running.
    static constexpr uint32_t kBlockShift = 6;
    static constexpr uint32_t kBlockSize = 1u << kBlockShift;

    Record& At(uint32_t index) { return blocks[index >> kBlockShift][index & (kBlockSize - 1)]; }
    uint32_t Allocate(Kind kind);
    Record* Resolve(uint32_t index, uint64_t serial);
    void Kill(uint32_t index, bool complete);
    int KillMatching(bool (*match)(const Record& record, const void* context), const void* context,
                     bool complete);
    void CompleteEndless(uint32_t index, Record& record);
    void MarkKilled(uint32_t index);
    void Release(uint32_t index);
    void Sweep();
    void Grow();
    void GrowTo(size_t records);

    // A tween's or sequence's whole length: delay plus all loops; infinite when endless.
    double TotalLength(const Record& record) const;
    double LoopLength(const Record& record) const;
    // Moves a record to `newPosition` seconds after its creation, writing its values and running its
    // callbacks. Records may be killed, and the pool may grow, by any callback it runs.
    void Seek(uint32_t index, Record& record, double newPosition);
    void ReportProgress(Record& record, bool reachesEnd);
    void SeekTween(uint32_t index, Record& record, double newPosition);
    void SeekSequence(uint32_t index, Record& record, double oldPosition, double newPosition);
    void BeginPass(Record& record, int64_t pass);
    // Moves the sequence's children (and fires its callbacks, forwards only) between two sequence times.
    void SweepSequenceTime(Record& record, double from, double to, bool fireCallbacks);
    // Moves a sequence's play head within its current pass, `passTime` -1 standing for before the start.
    void MoveInPass(Record& record, double toPassTime);
    bool StartTween(uint32_t index, Record& record);
    // Writes the value `time` seconds after the delay, or at `loop`'s fraction `progress`.
    bool ApplyAt(uint32_t index, Record& record, double time);
    bool ApplyLoop(uint32_t index, Record& record, int64_t loop, float progress);
    bool Write(uint32_t index, Record& record, const Value& value);
    // False, and the record killed, when it names a target that no longer exists.
    bool TargetAlive(uint32_t index, Record& record);
    GameObject* TargetOf(const Record& record) const;
    void Invoke(Record& record, std::function<void()> Record::*callback);
    bool SequenceAdd(uint32_t sequence, double at, bool join, uint32_t child, uint64_t childSerial);
    bool SequenceAddCallback(uint32_t sequence, std::function<void()> callback);
    bool SequenceAddInterval(uint32_t sequence, float seconds);

    std::vector<std::unique_ptr<Record[]>> blocks;
    uint32_t recordCount = 0;
    std::vector<uint32_t> freeSlots;
    // Top-level records in start order; nested and dead ones are dropped by Sweep.
    std::vector<uint32_t> order;
    int requestedCapacity = kDefaultCapacity;
    // Records neither ended nor killed.
    int liveRecords = 0;
    // Nonzero while records are being advanced or callbacks run: releasing slots waits until it is 0.
    int busy = 0;
    bool needsSweep = false;
    bool warnedCapacity = false;
};

}  // namespace Brisvale::Platform
