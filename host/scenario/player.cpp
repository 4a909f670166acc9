/*
 * Plays a scenario against a hosted panel one update at a time, writing a timed log of what each
 * event did and, when asked, stills, a GIF animation and the log file. play() builds a Run, whose
 * constructor loads the layout, builds the host, model and panel, and rejects events that name
 * absent gauges, points off a gauge or overlapping drags. go() then steps time: drags under way,
 * ramps ending, due events, ramps and new drags, the model's advance, and the panel's redraw, in
 * that order. Its members now_, next_event_, ramps_, drags_ and log_ carry this state between
 * updates.
 */
#include "host/scenario/player.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <map>
#include <set>

#include "host/panel/default_layout.h"
#include "host/nearest_names.h"
#include "host/number_text.h"
#include "host/render/output.h"
#include "host/panel/findings.h"
#include "host/panel/panel.h"
#include "host/render/failures.h"
#include "host/sim/sim_model.h"
#include "host/sim/variable_catalogue.h"

namespace panelhost::scenario {
namespace {

using Snapshot = std::map<std::uint32_t, HostValue>;

// Integer-coded values show their raw u32 with an "(int)" tag, for example "5 (int)"; all others
// show their double.
std::string value_text(const HostValue& value) {
  return value.integer_coded ? fmt::format("{} (int)", value.u32) : double_text(value.f64);
}

// Known buttons are named and any remaining bits are shown as one hex number, joined by "+", so a
// left click with one unknown bit reads like "left+0x…"; no bits at all gives "none".
std::string flags_text(FLAGS32 flags) {
  std::vector<std::string> names;
  if (flags & MOUSE_LEFTSINGLE) names.push_back("left");
  if (flags & MOUSE_LEFTDRAG) names.push_back("drag");
  if (flags & MOUSE_RIGHTSINGLE) names.push_back("right");
  const FLAGS32 other = flags & ~(MOUSE_LEFTSINGLE | MOUSE_LEFTDRAG | MOUSE_RIGHTSINGLE);
  if (other) names.push_back(fmt::format("{:#x}", other));
  std::string text;
  for (const auto& name : names) text += (text.empty() ? "" : "+") + name;
  return text.empty() ? "none" : text;
}

// The 1e-9 slack absorbs rounding in k / rate: at rate 30, update 3 gives about 0.1, and an event
// at 0.1 s must be due there rather than one update late.
bool event_due(const Event& event, double now) { return event.at <= now + 1e-9; }
// Same slack as event_due, so a drag ending on an update's time is done at that update.
bool drag_done(double now, double from, double seconds) { return now >= from + seconds - 1e-9; }

// Whether a file is one of a scenario's stills (frame_file_name's names, and
// the plain "NAME_NNNNN.png" of earlier versions), so that a run can clear an
// earlier run's stills.
bool is_still_of(const std::string& scenario, const std::string& file) {
  // The prefix ends in "_" and the suffix starts with ".", so they cannot overlap, and rest's
  // length below is never negative.
  if (!file.starts_with(scenario + "_") || !file.ends_with(".png")) return false;
  // For scenario "demo" and file "demo_00015_t0.50s.png", rest is "00015_t0.50s"; for the plain
  // form "demo_00015.png", rest is "00015".
  std::string_view rest = std::string_view(file).substr(scenario.size() + 1, file.size() - scenario.size() - 5);
  const auto digits = [](std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  const std::size_t time = rest.find("_t");
  // No "_t" marker: only the plain form, whose rest must be all digits and non-empty. A file of
  // scenario "demo_2" gives rest "2_00015…", which fails the digit test, so it is not taken as one
  // of "demo"'s.
  if (time == std::string_view::npos) return digits(rest);
  std::string_view seconds = rest.substr(time + 2);
  if (!digits(rest.substr(0, time)) || !seconds.ends_with('s')) return false;
  seconds.remove_suffix(1);
  // The seconds need a point with digits on both sides, as frame_file_name's {:.2f} always writes.
  const std::size_t point = seconds.find('.');
  return point != std::string_view::npos && digits(seconds.substr(0, point)) && digits(seconds.substr(point + 1));
}

// Gauge pixels run from 0 to size - 1 on each axis.
bool on_gauge(PIXPOINT point, PIXSIZE size) { return point.x >= 0 && point.y >= 0 && point.x < size.x && point.y < size.y; }

class Run {
 public:
  // host_ is declared before model_ and panel_, and panel_ before failure_keys_, so each is built
  // before the member that uses it; layout() reads only members declared earlier.
  Run(const Scenario& scenario, const PlayOptions& options)
      : scenario_(scenario),
        options_(options),
        model_(host_),
        panel_(host_, layout(), options.modules_dir),
        failure_keys_(panel::failure_keys(panel_)) {
    // The checks come before any update, so a bad scenario fails with its JSON path before any
    // file is written.
    check_events();
    if (options_.warnings) {
      panel::ClickTrialCache trials;
      for (const panel::Finding& finding : panel::panel_findings(panel_, trials))
        *options_.warnings << "panelhost: warning: " << finding.text << "\n";
      options_.warnings->flush();
    }
  }

  // Returns the report with timings, the count of updates and of key events, and every file
  // written.
  PlayReport go() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Clock::duration in_panel{};
    std::clock_t panel_cpu = 0;
    const std::size_t updates = scenario_.updates();
    // A still at a time shows that time as an event there finds it: at the
    // first update at or after it, with the events due then applied.
    std::set<std::size_t> still_updates;
    for (double at : scenario_.frames)
      still_updates.insert(std::min(updates - 1, static_cast<std::size_t>(std::ceil(at * scenario_.rate - 1e-9))));
    std::optional<render::GifWriter> animation;
    const std::filesystem::path gif_path = options_.out_dir / (scenario_.name + ".gif");
    if (options_.animation && options_.write_files) animation.emplace(gif_path, panel_.size().x, panel_.size().y);
    const bool show_progress = options_.progress && updates >= 180;
    std::size_t next_percent = 10;

    render::StagedFiles stills;
    for (std::size_t k = 0; k < updates; ++k) {
      // Checked at the start of each update, so a stop request ends the run within one update.
      stop_if_asked();
      now_ = static_cast<double>(k) / scenario_.rate;
      // Drags under way take their step before this update's events, so a
      // drag that ends as the next one presses ends on its own lever.
      continue_drags(k);
      // Likewise ramps that end now end before this update's events, so a
      // ramp that takes over from one ending now is logged after its end.
      end_due_ramps();
      // Events apply in scenario order while due. Drags pressed here get their first step from the
      // second continue_drags call, since their stepped mark is kNotStepped rather than k.
      apply_due_events();
      continue_ramps();
      continue_drags(k);
      // Update 0 shows the starting state: the model first advances, by one update's time, at
      // update 1.
      if (k > 0) {
        const Snapshot before = snapshot();
        model_.advance(1.0 / scenario_.rate);
        model_changes(before);
      }
      // Both wall time and CPU time are measured only around the panel's update and frame, kept
      // apart from the model and file output.
      const Clock::time_point panel_start = Clock::now();
      const std::clock_t cpu_start = std::clock();
      panel_.update();
      const render::Image& frame = panel_.frame();
      panel_cpu += std::clock() - cpu_start;
      in_panel += Clock::now() - panel_start;
      if (options_.after_update) options_.after_update(k, panel_);
      if (options_.write_files && still_updates.contains(k)) {
        const auto path = options_.out_dir / frame_file_name(scenario_.name, k, scenario_.rate);
        try {
          // A failed encoding is rethrown with the still's path in front of its message.
          stills.add(path, render::encode_png(frame));
        } catch (const render::RenderError& error) {
          throw render::RenderError(path.string() + ": " + error.what());
        }
        report_.written.push_back(path);
      }
      // Each GIF delay is the difference of rounded centisecond times, so rounding does not build
      // up: at rate 30 with one update a frame, delays run 3, 4, 3, … matching 10/3 cs on average;
      // the floor of 1 keeps a delay from being zero.
      if (animation && k % scenario_.animation_every == 0) {
        const auto centiseconds = [&](std::size_t update) {
          return std::llround(static_cast<double>(update) / scenario_.rate * 100.0);
        };
        const std::size_t next = k + scenario_.animation_every;
        animation->add(frame, static_cast<std::uint32_t>(std::max<long long>(1, centiseconds(next) - centiseconds(k))));
      }
      // With 200 updates, 10% is printed after update index 19. The while loop then moves past
      // every threshold already reached, so none prints twice. Progress is printed only for runs
      // of at least 180 updates.
      if (show_progress && (k + 1) * 100 >= next_percent * updates) {
        *options_.progress << fmt::format("play: {}% ({}/{} updates, {:.1f} s of {:.1f} s)\n", next_percent, k + 1,
                                          updates, now_, scenario_.duration);
        options_.progress->flush();
        while (next_percent <= 100 && (k + 1) * 100 >= next_percent * updates) next_percent += 10;
      }
    }
    // The last stop check comes before clearing, so a stopped run throws before any earlier run's
    // files are removed.
    stop_if_asked();
    if (options_.write_files) {
      // Clearing before the commit removes earlier stills, so this run's stills are the ones left
      // afterwards.
      clear_earlier_run();
      stills.commit();
    }
    if (animation) {
      animation->finish();
      report_.written.push_back(gif_path);
    }
    if (options_.write_files) {
      const auto log_path = options_.out_dir / (scenario_.name + ".log");
      render::write_file_atomically(log_path, log_);
      report_.written.push_back(log_path);
    }
    report_.panel_seconds = std::chrono::duration<double>(in_panel).count();
    report_.panel_cpu_seconds = static_cast<double>(panel_cpu) / CLOCKS_PER_SEC;
    report_.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    report_.updates = updates;
    report_.key_events = host_.key_events().size();
    return report_;
  }

 private:
  panel::Layout layout() {
    // An explicit layout in the options wins, then the scenario's (relative to its folder), then
    // the default built from the modules.
    if (options_.layout) return panel::read_layout(options_.layout->string());
    if (scenario_.layout) return panel::read_layout((scenario_.folder / *scenario_.layout).string());
    return panel::default_layout(host_, options_.modules_dir);
  }

  void stop_if_asked() const {
    if (options_.stop && *options_.stop) throw PlayStopped(scenario_.source + ": the run was stopped");
  }

  // The earlier run's stills of this scenario, and its animation when this
  // run makes none; only regular files are removed.
  void clear_earlier_run() const {
    // Errors in listing or removing are kept in `error` and not reported: clearing is best effort.
    std::error_code error;
    const auto remove_file = [&](const std::filesystem::path& path) {
      // symlink_status does not follow links, so a link, even one to a regular file, is left
      // alone.
      if (std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::regular)
        std::filesystem::remove(path, error);
    };
    for (const auto& entry : std::filesystem::directory_iterator(options_.out_dir, error))
      if (is_still_of(scenario_.name, entry.path().filename().string())) remove_file(entry.path());
    // When this run writes an animation, its GIF takes the old one's place, so the old one is
    // removed only when this run makes none.
    if (!options_.animation) remove_file(options_.out_dir / (scenario_.name + ".gif"));
  }

  [[noreturn]] void fail(const JsonPath& path, const std::string& problem) const {
    throw ScenarioError(fmt::format("{}: {}", scenario_.where(path), problem));
  }

  void check_events() {
    for (const Event& event : scenario_.events) {
      // Events that name no gauge need none of these checks.
      const std::string* reference = event_gauge(event);
      if (!reference) continue;
      const panel::PlacedGauge* placed = panel_.find(*reference);
      const bool click = std::holds_alternative<ClickAction>(event.action);
      if (!placed) {
        // With skip_missing_gauges set, such events are skipped at run time instead, and apply()
        // counts them.
        if (scenario_.skip_missing_gauges) continue;
        std::vector<std::string> on_panel;
        for (const panel::PlacedGauge& gauge : panel_.gauges()) on_panel.push_back(gauge.placement->reference());
        // The message names the layout file and, through nearest_hint, gauges with similar names.
        fail(event.path.key(click ? "click" : "drag"),
             fmt::format("gauge {} is not on the panel ({}){}", *reference, panel_.layout().source,
                         nearest_hint(*reference, on_panel)));
      }
      const PIXSIZE size = placed->gauge->size();
      const auto check_point = [&](PIXPOINT point, const JsonPath& path) {
        if (!on_gauge(point, size))
          fail(path, fmt::format("point ({}, {}) is off the gauge {} ({}x{}: x 0 to {}, y 0 to {})", point.x, point.y,
                                 *reference, size.x, size.y, size.x - 1, size.y - 1));
      };
      if (const auto* c = std::get_if<ClickAction>(&event.action)) check_point(c->point, event.path);
      if (const auto* d = std::get_if<DragAction>(&event.action)) {
        check_point(d->from, event.path.key("from"));
        check_point(d->to, event.path.key("to"));
      }
    }
    check_one_drag_at_a_time();
  }

  // The panel has one mouse: while a drag holds it, no other click or drag
  // may start, or the held lever's remaining steps would go to the row the
  // new press chose. Walks the timeline as go() does, without the host.
  void check_one_drag_at_a_time() {
    struct Held {
      const Event* event;
      double from;
      double seconds;
    };
    std::optional<Held> held;
    std::size_t next = 0;
    const auto release_if_done = [&](double now) {
      if (held && drag_done(now, held->from, held->seconds)) held.reset();
    };
    const std::size_t updates = scenario_.updates();
    // Stops early once every event has been passed, since nothing later can clash.
    for (std::size_t k = 0; k < updates && next < scenario_.events.size(); ++k) {
      const double now = static_cast<double>(k) / scenario_.rate;
      // The release before the events frees a drag ending at this update; the one after frees a
      // drag of zero seconds started now, for the next update. A second event at the very update a
      // drag starts still fails, whatever the drag's length.
      release_if_done(now);
      for (; next < scenario_.events.size() && event_due(scenario_.events[next], now); ++next) {
        const Event& event = scenario_.events[next];
        const std::string* reference = event_gauge(event);
        // Skipped events (gauge absent and skip_missing_gauges set) never press, so they neither
        // clash nor hold the mouse.
        if (!reference || !panel_.find(*reference)) continue;
        if (held)
          fail(event.path, fmt::format("starts at {} s while the drag of {} holds the mouse until {} s; one mouse "
                                       "drags one lever at a time: start it at {} s or later",
                                       double_text(event.at), held->event->path.text(),
                                       double_text(held->from + held->seconds),
                                       double_text(held->from + held->seconds)));
        // from is the event's own time, as go() records it, so both compute the same release time.
        if (const auto* drag = std::get_if<DragAction>(&event.action)) held = Held{&event, event.at, drag->seconds};
      }
      release_if_done(now);
    }
  }

  Snapshot snapshot() { return host_.variables().all(); }

  // Each line leads with now_ in 9 columns to 3 decimals, such as "    2.500  set …".
  void line(const std::string& text) { log_ += fmt::format("{:9.3f}  {}\n", now_, text); }

  // Variable changes since `before`, as the model or a gauge made them.
  void changes(const Snapshot& before, const char* indent) {
    // Only ids present now are walked: new ids and changed values are logged, and ids gone since
    // `before` are not.
    for (const auto& [id, value] : snapshot()) {
      const auto was = before.find(id);
      if (was != before.end() && was->second == value) continue;
      line(fmt::format("{}{} = {}", indent, sim::variable_label(id), value_text(value)));
    }
  }

  // What the model moves by itself is logged where its motion starts and
  // where it comes to rest, not at every step.
  void model_changes(const Snapshot& before) {
    const Snapshot after = snapshot();
    const auto number = [](const Snapshot& s, std::uint32_t id) {
      const auto found = s.find(id);
      return found == s.end() ? 0.0 : found->second.number();
    };
    for (const sim::Motion& motion : model_.motions()) {
      const double is = number(after, motion.variable);
      // A motion that did not change its variable during this step writes nothing and keeps its
      // logged state.
      if (number(before, motion.variable) == is) continue;
      bool& logged_moving = moving_[motion.variable];
      // A moving variable is logged on its first step, then silenced until motion.moving turns
      // false, when its resting value is logged. A one-step change that is not moving logs every
      // time. moving_ starts false for any new id through operator[].
      if (!motion.moving || !logged_moving) line(fmt::format("model: {} = {}", sim::variable_label(motion.variable), double_text(is)));
      logged_moving = motion.moving;
    }
  }

  // Key events (with the model's answers) since `events_before`.
  void key_events(std::size_t events_before) {
    const auto& events = host_.key_events();
    const auto& notes = model_.notes();
    for (std::size_t i = events_before; i < events.size(); ++i) {
      // Notes are matched to key events by index; a key event with no note gets an empty answer.
      const std::string answer = i < notes.size() ? notes[i].text : "";
      line(fmt::format("  key {:#x} ({}) value {}: {}", events[i].id, events[i].id, events[i].value, answer));
    }
  }

  void mouse(const std::string& reference, PIXPOINT point, FLAGS32 flags, const std::string& what) {
    // Never null here: check_events fails on a missing gauge unless missing ones are skipped, and
    // apply() skips those before any mouse call.
    panel::PlacedGauge* placed = panel_.find(reference);
    // A window shown over the gauge takes the click, as on the screen.
    if (const auto window = panel_.covering_window(*placed, point)) {
      // A covered gauge is not sent the mouse at all, so no variables, key events or windows
      // change.
      line(fmt::format("{} {} at ({}, {}) [{}]: under [{}], which is open over it; nothing takes it", what, reference,
                       point.x, point.y, flags_text(flags), panel_.layout().windows[*window].section));
      return;
    }
    const Snapshot before = snapshot();
    const std::size_t events_before = host_.key_events().size();
    // Taken before the call, since the handler may itself toggle the gauge's window.
    const bool shown_before = panel_.window_shown(placed->window);
    const MouseOutcome outcome = host_.mouse(*placed->gauge, point, flags);
    if (outcome.handled) {
      line(fmt::format("{} {} at ({}, {}) [{}]: mouse row {}, handler returned {}", what, reference, point.x, point.y,
                       flags_text(flags), outcome.row, outcome.result));
    } else {
      line(fmt::format("{} {} at ({}, {}) [{}]: no mouse rectangle takes it", what, reference, point.x, point.y,
                       flags_text(flags)));
    }
    // A drag's steps follow its press: the press has the note.
    if (what != "drag" && !shown_before)
      line(fmt::format("  note: {} is in [{}], which is closed: on the screen no one could click it", reference,
                       panel_.layout().windows[placed->window].section));
    key_events(events_before);
    for (const WindowToggle& toggle : outcome.window_toggles) {
      line(fmt::format("  window {} {}", toggle.window_id, toggle.open_after ? "opened" : "closed"));
      note_window_lacking(toggle.window_id);
    }
    changes(before, "  ");
  }

  void note_window_lacking(std::uint32_t id) {
    const auto& windows = panel_.layout().windows;
    if (std::none_of(windows.begin(), windows.end(), [&](const panel::PanelWindow& window) { return window.ident == id; }))
      line(fmt::format("  note: the layout has no window with ident {}: nothing on the panel shows this toggle", id));
  }

  void apply(const Event& event) {
    // A gauge missing at run time (allowed by skip_missing_gauges) turns the event into a logged
    // skip.
    if (const std::string* reference = event_gauge(event); reference && !panel_.find(*reference)) {
      ++report_.skipped_events;
      line(fmt::format("{}: skipped, {} is not on the panel", event.path.text(), *reference));
      return;
    }
    std::visit(
        [&](const auto& action) {
          using T = std::decay_t<decltype(action)>;
          if constexpr (std::is_same_v<T, SetAction>) {
            host_.variables().set(action.variable, action.value);
            line(fmt::format("set {} = {}", sim::variable_label(action.variable), value_text(action.value)));
          } else if constexpr (std::is_same_v<T, RampAction>) {
            // Stored with the event's time as its start, so continue_ramps can interpolate from
            // it.
            ramps_.push_back({event.at, action});
            line(fmt::format("ramp {} from {} to {} until {:.3f} s", sim::variable_label(action.variable),
                             double_text(action.start), double_text(action.end), action.until));
          } else if constexpr (std::is_same_v<T, ClickAction>) {
            mouse(action.gauge, action.point, action.flags, "click");
          } else if constexpr (std::is_same_v<T, DragAction>) {
            mouse(action.gauge, action.from, MOUSE_LEFTSINGLE, "press");
            // The press is logged now; the steps follow through continue_drags, and the last lands
            // on `to` exactly.
            drags_.push_back({event.at, action, kNotStepped});
          } else if constexpr (std::is_same_v<T, WindowAction>) {
            // Logs "opened" only when the toggle service returns nonzero and the window is open
            // afterwards.
            const bool open = host_.services().panel_window_toggle(action.window) != 0 && host_.window_open(action.window);
            line(fmt::format("toggle window {}: {}", action.window, open ? "opened" : "closed"));
            note_window_lacking(action.window);
          } else if constexpr (std::is_same_v<T, KeyAction>) {
            const Snapshot before = snapshot();
            const std::size_t events_before = host_.key_events().size();
            line(fmt::format("send key {:#x} value {}", action.event, action.value));
            host_.services().trigger_key_event(action.event, action.value);
            key_events(events_before);
            changes(before, "  ");
          } else if constexpr (std::is_same_v<T, FailAction>) {
            if (action.in_force) {
              host_.start_failure(action.key);
            } else {
              host_.end_failure(action.key);
            }
            line(fmt::format("{} failure {}", action.in_force ? "start" : "end", action.key));
            // The note uses failure_keys_, the keys the panel's failure tables name, collected
            // once at construction.
            if (action.in_force && !failure_keys_.contains(action.key))
              line(fmt::format("  note: no gauge on the panel acts on failure {}: its failure tables do not name it",
                               action.key));
          }
        },
        event.action);
  }

  void apply_due_events() {
    while (next_event_ < scenario_.events.size() && event_due(scenario_.events[next_event_], now_))
      apply(scenario_.events[next_event_++]);
  }

  // Same 1e-9 slack as event_due, so a ramp ends at the update its end time falls on.
  bool ramp_done(const RampAction& ramp) const { return now_ >= ramp.until - 1e-9; }

  // The ramps under way that end at this update: each set to its end.
  void end_due_ramps() {
    for (auto it = ramps_.begin(); it != ramps_.end();) {
      if (ramp_done(it->second)) {
        end_ramp(it->second);
        it = ramps_.erase(it);
      } else {
        ++it;
      }
    }
  }

  void end_ramp(const RampAction& ramp) {
    host_.variables().set_f64(ramp.variable, ramp.end);
    line(fmt::format("ramp {} ends at {}", sim::variable_label(ramp.variable), double_text(ramp.end)));
  }

  void continue_ramps() {
    for (auto it = ramps_.begin(); it != ramps_.end();) {
      const auto& [from, ramp] = *it;
      const bool done = ramp_done(ramp);
      if (done) {
        // Begun at this update and already over: a ramp of no length, or
        // one whose end passed before the update its start falls at.
        end_ramp(ramp);
        it = ramps_.erase(it);
        continue;
      }
      // A ramp from 0 to 100 over 2.0 s to 4.0 s gives 50 at 3.0 s; at its start update along is
      // 0, which gives the start value.
      const double along = (now_ - from) / (ramp.until - from);
      host_.variables().set_f64(ramp.variable, ramp.start + (ramp.end - ramp.start) * along);
      ++it;
    }
  }

  // One step of each drag under way that has not yet had this update's.
  void continue_drags(std::size_t update) {
    for (auto it = drags_.begin(); it != drags_.end();) {
      auto& [from, drag, stepped] = *it;
      // The second call within one update reaches only drags pressed since the first, because each
      // earlier drag already carries this update's mark.
      if (stepped == update) {
        ++it;
        continue;
      }
      stepped = update;
      const bool done = drag_done(now_, from, drag.seconds);
      // Finished drags take along = 1, so the last step hits `to` even when no update falls
      // exactly on the end time.
      const double along = done ? 1.0 : (now_ - from) / drag.seconds;
      // A drag whose start is the current time has no step yet; its press at `from` stands for it.
      if (along > 0.0) {
        const auto between = [&](std::int32_t a, std::int32_t b) {
          // From (10, 20) to (30, 20) at along 0.5 gives (20, 20); coordinates are rounded to
          // whole pixels.
          return static_cast<std::int32_t>(std::lround(a + (b - a) * along));
        };
        const PIXPOINT point{between(drag.from.x, drag.to.x), between(drag.from.y, drag.to.y)};
        mouse(drag.gauge, point, MOUSE_LEFTDRAG, "drag");
      }
      // Done drags leave the list after their final step; the others stay for later updates.
      it = done ? drags_.erase(it) : it + 1;
    }
  }

  const Scenario& scenario_;
  const PlayOptions& options_;
  PanelHost host_;
  sim::SimModel model_;
  panel::Panel panel_;
  PlayReport report_;
  std::string log_;
  // Seconds of the current update, k / rate; it times log lines and drives events, ramps and
  // drags.
  double now_ = 0.0;
  // Index of the first scenario event not yet applied; events are applied in list order.
  std::size_t next_event_ = 0;
  // Each ramp under way, with its start time.
  std::vector<std::pair<double, RampAction>> ramps_;
  // A mark no real update index equals, so a drag pressed at update k is still stepped in k's
  // second continue_drags call.
  static constexpr std::size_t kNotStepped = std::numeric_limits<std::size_t>::max();
  struct DragUnderWay {
    double from;
    DragAction drag;
    std::size_t stepped;  // the update of its latest step
  };
  std::vector<DragUnderWay> drags_;
  std::map<std::uint32_t, bool> moving_;  // by variable: its motion has been logged as started
  std::set<std::uint32_t> failure_keys_;  // every key the panel's failure tables name
};

}  // namespace

// The Run holds references to the scenario and options, which stay valid because the Run ends
// within this call.
PlayReport play(const Scenario& scenario, const PlayOptions& options) { return Run(scenario, options).go(); }

std::string frame_file_name(const std::string& name, std::size_t update, double rate) {
  // Update 15 at rate 30 gives "NAME_00015_t0.50s.png"; {:05} pads to at least five digits, and
  // is_still_of accepts any digit count.
  return fmt::format("{}_{:05}_t{:.2f}s.png", name, update, static_cast<double>(update) / rate);
}

}  // namespace panelhost::scenario
