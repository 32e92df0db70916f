import { penNameFrom } from './usePenName';

describe('penNameFrom', () => {
  it.each([
    ['the pen name, trimmed', '  R. Vale ', { displayName: 'Rosa', email: 'rosa@example.com' }, 'R. Vale'],
    ['the account name when no pen name', '   ', { displayName: ' Rosa ', email: 'rosa@example.com' }, 'Rosa'],
    ['the e-mail before the first at sign', '', { displayName: '', email: 'ro.sa@mail@example.com' }, 'ro.sa'],
    ['nothing without an at sign', '', { displayName: '', email: 'rosa' }, ''],
    ['nothing signed out', undefined, null, ''],
  ])('%s', (_name, penName, user, expected) => {
    expect(penNameFrom(penName, user)).toBe(expected);
  });
});
