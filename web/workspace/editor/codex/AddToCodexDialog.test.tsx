import { act, fireEvent, screen } from '@testing-library/react';
import { renderInEnglish } from '../testRender';
import { AddToCodexDialog } from './AddToCodexDialog';

describe('the "Add to Codex" dialog', () => {
  it('starts from the selection and saves the edited, trimmed values', async () => {
    const onSave = vi.fn();
    renderInEnglish(<AddToCodexDialog draft={{ name: 'Anna Petrova', type: 'character', description: 'Anna Petrova smiled.' }} onCancel={() => {}} onSave={onSave} />);
    expect(screen.getByRole('dialog', { name: 'Add to Codex' })).toBeTruthy();
    expect((screen.getByLabelText('Name') as HTMLInputElement).value).toBe('Anna Petrova');
    fireEvent.change(screen.getByLabelText('Name'), { target: { value: '  Anna  ' } });
    fireEvent.change(screen.getByLabelText('Type'), { target: { value: 'location' } });
    await act(async () => fireEvent.click(screen.getByText('Save')));
    expect(onSave).toHaveBeenCalledWith({ name: 'Anna', type: 'location', description: 'Anna Petrova smiled.' });
  });

  it.each([['empty', ''], ['blank', '   ']])('cannot save with a %s name', (_name, value) => {
    const onSave = vi.fn();
    renderInEnglish(<AddToCodexDialog draft={{ name: 'x', type: 'character', description: '' }} onCancel={() => {}} onSave={onSave} />);
    fireEvent.change(screen.getByLabelText('Name'), { target: { value } });
    const save = screen.getByText('Save') as HTMLButtonElement;
    expect(save.disabled).toBe(true);
    fireEvent.click(save);
    expect(onSave).not.toHaveBeenCalled();
  });

  it('stays closed without a draft', () => {
    renderInEnglish(<AddToCodexDialog draft={null} onCancel={() => {}} onSave={() => {}} />);
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
