// The terminal's types for the page's import of the copy the web build places beside it.
export * from '@xterm/xterm';
