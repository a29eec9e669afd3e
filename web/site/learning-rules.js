// The rules a class compares, on the cost line and in the race's guess: the usual ones that
// learn the order as they go, named as the reports name them, the program's own rule first;
// and those a student may try to make pay, every rule that learns as it goes, the usual ones
// first.
import { rules } from './settings.js';

export const LearningRules = rules.filter(rule => rule.learns && rule.usual);
export const PaidRules = rules.filter(rule => rule.learns);
/**
 * The rule a student may make pay whose key is `key`; none for '' or any other key.
 * @param {string} key
 */
export const paidRule = key => PaidRules.find(rule => rule.key === key);
