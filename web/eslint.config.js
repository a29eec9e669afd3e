// The linter's rules for the page's scripts, its Node entry, the one-file, guide and preloads
// builds, the tests and the page's benchmark: the recommended rules, and nothing used before it is declared,
// each file given the globals of where it runs. Run from the top of the project (npm run lint
// in web), as the benchmark lies outside web, so the files' patterns are read from there.
import js from '@eslint/js';
import globals from 'globals';

export default [
  // Written by npm run generate, from what is checked here.
  { ignores: ['web/generated/'] },
  js.configs.recommended,
  {
    languageOptions: { ecmaVersion: 2023, sourceType: 'module' },
    rules: {
      // Functions are hoisted, and calling one declared further down reads well; a variable
      // or class used before its declaration is a fault waiting for the order to change.
      'no-use-before-define': ['error', { functions: false, classes: true, variables: true }],
    },
  },
  { files: ['web/site/**/*.js', 'web/one-file/resources.js'], languageOptions: { globals: globals.browser } },
  { files: ['web/site/explore-worker.js'], languageOptions: { globals: globals.worker } },
  // The page errors' script is a classic script, loaded before the modules.
  { files: ['web/site/page-errors.js'], languageOptions: { sourceType: 'script' } },
  {
    files: [
      'web/node/**/*.mjs',
      'web/one-file/*.mjs',
      'web/guide/*.mjs',
      'web/preloads/*.mjs',
      'web/*.mjs',
      'web/tests/**/*.mjs',
      'bench/*.mjs',
      'web/eslint.config.js',
    ],
    languageOptions: { globals: globals.node },
  },
  // What the tests and the benchmark run inside the page sees the page's globals.
  {
    files: ['web/tests/**/*.mjs', 'bench/*.mjs'],
    languageOptions: { globals: { ...globals.browser, ...globals.node } },
  },
];
