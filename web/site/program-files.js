// The two programs' files, as the build names them beside the page, and as the page in one
// file and settings.mjs find them.
export const SearchProgram = 'transposition-search.wasm';
export const ExplorerProgram = 'transposition-explore.wasm';
