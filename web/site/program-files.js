// The two programs' files, as the build names them beside the page (and the page in one file
// names its blocks).
export const SearchProgram = 'transposition-search.wasm';
export const ExplorerProgram = 'transposition-explore.wasm';
