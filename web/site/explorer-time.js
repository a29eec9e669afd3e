// How long the explorer's runs take, as a teacher is told it: before a run, from its
// settings, and during one, from how far it has got.
import settingsList from './settings.js';

// How long a run of `settings` ([name, value] pairs) would take in the page, in seconds,
// told before it starts: a link can ask for years of work, and a page a class opens should
// not start that unasked. Each search costs each rule about a step per place it passes, so
// the time goes with runs × searches × (a few steps + the table's size). The two rates are
// the native tool's time on one thread on the machine the page is developed on (runs of
// 0.2 to 6.5 million searches at 11, 100 and 1000 numbers, zipf and uniform, the slower
// kept: 0.14 µs a search at 11 numbers, 6.4 µs at 1000), times 2.5 for the page, which
// makes a link's run in 2.3 to 2.5 times native. A run that keeps the numbers it searches
// near the front, as zipf does, is quicker than this says.
const SecondsPerSearch = { fixed: 0.07e-6, perNumber: 0.0064e-6 };
const PageOverNative = 2.5;
// Those rates are the five usual rules'. All eight take up to twice as long (native, one
// thread: 1.9 times at 11 numbers, 1.6 at 100, 1.4 at 1000).
const AllRulesOverUsual = 2;
/**
 * @param {[string, string][]} settings
 * @returns {number}
 */
export function estimatedSeconds(settings) {
  const given = new Map(settings);
  // A setting left out is the explorer's default, as its list of settings gives it.
  /** @type {(name: string) => string | undefined} */
  const value = name => given.get(name) ?? settingsList.find(setting => setting.name === name)?.default;
  const pattern = value('pattern');
  // A pattern that has no runs to average (the form hides the setting for it) makes one.
  const runsFor = settingsList.find(setting => setting.name === 'runs')?.patterns;
  const runs = runsFor && !runsFor.includes(pattern ?? '') ? 1 : Number(value('runs'));
  const searches = runs * Number(value('accesses'));
  const rules = value('compare') === 'all' ? AllRulesOverUsual : 1;
  return (
    searches * (SecondsPerSearch.fixed + SecondsPerSearch.perNumber * Number(value('size'))) * PageOverNative * rules
  );
}

// A run a link opens starts by itself only when it would take less than LinkRunsUnasked
// seconds; a teacher changing the settings is told how long their run would take from
// SaidFrom seconds on, below which it hardly matters.
export const LinkRunsUnasked = 30;
export const SaidFrom = 10;

// A time in the words a teacher would use: "about 40 seconds", "about 3 hours".
/** @param {number} seconds */
export function aboutTime(seconds) {
  /** @type {[string, number][]} */
  const Units = [
    ['year', 365 * 24 * 3600],
    ['day', 24 * 3600],
    ['hour', 3600],
    ['minute', 60],
  ];
  const [unit, length] = Units.find(([, length]) => seconds >= 1.5 * length) ?? ['second', 1];
  const count = Math.max(1, Math.round(seconds / length));
  return `about ${count.toLocaleString('en')} ${unit}${count === 1 ? '' : 's'}`;
}

// How long a run has left, said beside its progress bar once its first runs tell: a run
// within the limits can outlast a lesson, and a teacher should know before waiting. It is
// said in whole seconds or minutes, no more often than once a second.
export function timeLeft() {
  const start = performance.now();
  let saidAt = 0;
  let said = '';
  return {
    /**
     * @param {number} done
     * @param {number} total
     */
    after(done, total) {
      const now = performance.now();
      if (!done || now - start < 500 || now - saidAt < 1000) return said;
      saidAt = now;
      const seconds = (((now - start) / done) * (total - done)) / 1000;
      said =
        seconds < 90
          ? `about ${Math.max(1, Math.round(seconds))} s left`
          : `about ${Math.round(seconds / 60)} min left`;
      return said;
    },
  };
}
