import { describe, expect, it } from 'vitest';
import { backupPasswordProblem } from './backupPassword';

describe('the phone backup password', () => {
  it.each([
    ['', '', null],
    ['short', 'short', 'tooShort'],
    ['elevenchars', 'elevenchars', 'tooShort'],
    ['twelve chars', 'twelve chars', null],
    ['twelve chars', 'twelve charz', 'mismatch'],
  ])('"%s" confirmed as "%s" gives %s', (password, confirm, problem) => {
    expect(backupPasswordProblem(password, confirm)).toBe(problem);
  });
});
