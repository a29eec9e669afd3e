// What the page adds to its window: the errors it heard, kept for the tests (page-errors.js).
interface Window {
  pageErrors: string[];
}
