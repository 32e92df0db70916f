// Every test starts from empty storage, as a fresh window would.
beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
});
