// The choices a student makes once and the page remembers: how the dialogue is shown, how
// large its type is, and whether each search is shown step by step. Each is declared here once, with its values and the words of
// the control that changes it.

export const Preferences = Object.freeze({
  view: {
    key: 'transposition-search.view',
    values: ['terminal', 'text'],
    // The switch names the view it leads to.
    control: { terminal: 'Show as plain text', text: 'Show as a terminal' },
  },
  type: {
    key: 'transposition-search.type',
    values: ['normal', 'large'],
    control: { normal: 'Large type', large: 'Large type' },
  },
  steps: {
    key: 'transposition-search.steps',
    values: ['off', 'on'],
    control: { off: 'Show each step', on: 'Show each step' },
  },
});

// The value kept from an earlier visit, or null. Storage may be refused (a private window,
// a page opened from disk in some browsers): the page then simply does not remember.
export function remembered(name) {
  const { key, values } = Preferences[name];
  try {
    const value = localStorage.getItem(key);
    return values.includes(value) ? value : null;
  } catch {
    return null;
  }
}

export function remember(name, value) {
  try {
    localStorage.setItem(Preferences[name].key, value);
  } catch {
    // Not remembered; the choice still holds for this visit.
  }
}
