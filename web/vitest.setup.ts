import { configure } from '@testing-library/react';

// A wait ends as soon as the state it waits for is there; its bound only says
// when the wait has failed. On a loaded machine a cold import (a locale's
// texts, a page's code) takes seconds, far past the library's 1 s default.
configure({ asyncUtilTimeout: 30_000 });

// Every test starts from empty storage, as a fresh window would.
beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
});
