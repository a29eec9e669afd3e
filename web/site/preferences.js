// The choices a student makes once and the page remembers: how the dialogue is shown, how
// large its type is, whether each search is shown step by step, and whether a prediction is
// asked for first. Each is declared here
// once, with its values, and the view with the words of the switch that changes it; the
// other two are pressed buttons, whose words the page holds and which never change.

/** @typedef {'terminal' | 'text'} View */
/** @typedef {'normal' | 'large'} TypeSize */
/** @typedef {'off' | 'on'} StepsShown */
/** @typedef {{ view: View, type: TypeSize, steps: StepsShown, predict: StepsShown }} Chosen what each preference can be */

export const Preferences = Object.freeze({
  view: {
    key: 'transposition-search.view',
    /** @type {View[]} */
    values: ['terminal', 'text'],
    // The switch names the view it leads to.
    control: { terminal: 'Show as plain text', text: "Show as the program's window" },
  },
  type: {
    key: 'transposition-search.type',
    /** @type {TypeSize[]} */
    values: ['normal', 'large'],
  },
  steps: {
    key: 'transposition-search.steps',
    /** @type {StepsShown[]} */
    values: ['off', 'on'],
  },
  // Whether the page asks for a prediction before it shows each search's reply.
  predict: {
    key: 'transposition-search.predict',
    /** @type {StepsShown[]} */
    values: ['off', 'on'],
  },
});

/** @typedef {keyof typeof Preferences} Preference */

// The value kept from an earlier visit, or null. Storage may be refused (a private window,
// a page opened from disk in some browsers): the page then simply does not remember.
/**
 * @template {Preference} P
 * @param {P} name
 * @returns {Chosen[P] | null}
 */
export function remembered(name) {
  const { key } = Preferences[name];
  /** @type {readonly string[]} */
  const values = Preferences[name].values;
  try {
    const value = localStorage.getItem(key);
    return value !== null && values.includes(value) ? /** @type {Chosen[P]} */ (value) : null;
  } catch {
    return null;
  }
}

/**
 * @template {Preference} P
 * @param {P} name
 * @param {Chosen[P]} value
 */
export function remember(name, value) {
  try {
    localStorage.setItem(Preferences[name].key, value);
  } catch {
    // Not remembered; the choice still holds for this visit.
  }
}
