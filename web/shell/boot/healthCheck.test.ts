import { runHealthCheck } from './healthCheck';

describe('runHealthCheck', () => {
  it('reports a failing database and the first unreadable legacy key', async () => {
    localStorage.setItem('quillstead:projects', '[]');
    localStorage.setItem('quillstead:scenes', '{not json');
    localStorage.setItem('quillstead:settings', 'also bad');
    const report = await runHealthCheck(async () => {
      throw new Error('locked');
    });
    expect(report.db).toBe('error');
    expect(report.settings).toBe('error');
    expect(report.errors).toHaveLength(2);
    expect(report.errors[0]).toBe('DB: locked');
    expect(report.errors[1]).toMatch(/^Settings schema: /);
  });

  it('is all ok with readable or absent keys', async () => {
    localStorage.setItem('quillstead:settings', '{"a":1}');
    expect(await runHealthCheck(async () => [])).toEqual({ db: 'ok', settings: 'ok', errors: [] });
  });
});
