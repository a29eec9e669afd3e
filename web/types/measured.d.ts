// What the tests and the page's benchmark keep on the window of the page they drive, set
// by their own scripts in the page (never by the page itself) before they read it back.
interface Window {
  // The explorer's test: long tasks while a run goes, and when the run started and ended.
  longTasks: PerformanceEntry[];
  runAt: number;
  doneAt: number;
  // The paste test: the longest a timer waited past its time, and the status line's words.
  pasteWatch: { lag: number; words: (string | null)[] };
  // The explorer's test of its workers: every worker the page made, the arguments of the
  // last run it was sent, and whether it was stopped.
  made: { ended: boolean; args: string[] }[];
  // The accessibility test: axe-core, put into the page.
  axe: typeof import('axe-core');
  // The benchmark.
  benchWaits: number[];
  benchEnters: number[];
  benchOptimum: { module: WebAssembly.Module; worker: Worker };
  pasteLongTasks: number[];
  pasteFrameGap: number;
  pasteEnded: number | undefined;
  pasteText: string;
  // The benchmark of each step shown: when a search's first step came, and when the cost
  // line changed.
  benchSteps: number[];
  benchCost: number[];
  // The benchmark of Predict: when Check was pressed, and the frames after a reply shown.
  benchChecks: number[];
  benchShown: number[];
}
// The SCORM test's learning platform: scorm-again's run-time, and what the activity set.
interface Window {
  API: { cmi: { core: { lesson_status: string; score: { raw: string; max: string } } } };
  received: [string, string?][];
}
